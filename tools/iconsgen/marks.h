#pragma once
// Vector-drawn pictures for meanings no emoji covers. Every function draws into the square
// (0, 0)-(100, 100) of the current user space unless it says otherwise.
#include <cairo.h>

#include <cstdint>
#include <string>

namespace mv::iconsgen {

void SetColor(cairo_t* cr, uint32_t rgb, double alpha = 1);
void RoundRect(cairo_t* cr, double x, double y, double w, double h, double r);
// Text centred on (cx, cy), scaled down to fit w x h (by its ink).
void DrawText(cairo_t* cr, const std::string& text, const char* font, double cx, double cy, double w, double h,
              uint32_t rgb);

// A brand or service as a colored rounded square with a short white (or given) text.
void Badge(cairo_t* cr, uint32_t background, const std::string& text, uint32_t foreground = 0xFFFFFF,
           uint32_t background2 = 0);
void PlayBadge(cairo_t* cr, uint32_t background);
void Flag(cairo_t* cr, uint32_t color);
void Hat(cairo_t* cr, uint32_t color);
// A straight arrow pointing at the given angle (0 right, 90 down).
void Arrow(cairo_t* cr, double angle);
void ArrowDivide(cairo_t* cr);
void ArrowJoin(cairo_t* cr);
void ArrowSwitch(cairo_t* cr);
void ArrowTurn(cairo_t* cr, bool left);
void CircledDigit(cairo_t* cr, int digit);
void PlusMinus(cairo_t* cr, bool plus);
void HighPriority(cairo_t* cr);
void ErrorMark(cairo_t* cr);
void PieChart(cairo_t* cr);
void Funnel(cairo_t* cr);
void Blackboard(cairo_t* cr);
void Calculator(cairo_t* cr);
void Lighthouse(cairo_t* cr);
void SwissKnife(cairo_t* cr);
void SteeringWheel(cairo_t* cr);
void Tablet(cairo_t* cr);
void Server(cairo_t* cr);
void Database(cairo_t* cr);
void Wifi(cairo_t* cr);
void Milestone(cairo_t* cr);
void HeraldicCross(cairo_t* cr);
void DeadEnd(cairo_t* cr);
void MissingPicture(cairo_t* cr);
void AppIcon(cairo_t* cr);
// The light or dark appearance as a small window sketch filling w x h pixels.
void AppearancePicture(cairo_t* cr, double w, double h, bool dark);

}  // namespace mv::iconsgen
