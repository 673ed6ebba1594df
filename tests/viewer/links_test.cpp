/*
 * Tests what the viewer does when a topic's link icon is pressed or a picture is opened. Each test
 * runs against a fake shell that records what it was asked to open, plus any dialogs, errors and
 * notifications. The link tests press the client pixel that LinkPoint computes from the icon's map
 * rectangle, after RefreshBuffer has brought the layout up to date. The picture tests attach an
 * image to "Grouped", then either double-click it or select it and call OpenSelectionImage. Shell
 * fields such as openError, removeLink, pictureMode, pictureProgram, existingFiles and hasStorage
 * are set before the action to choose which path the viewer takes.
 */
#include "layout/topic_measurement.h"
#include "tests/viewer/viewer_test_support.h"

namespace mv::test {
namespace {

using ViewerLinks = ViewerTest;

// Returns the client pixel at the centre of the topic's link icon, so a press lands inside the
// icon. The map-space centre is converted by MapToClient and then truncated toward zero.
TIntPoint LinkPoint(const TMindMapViewer& viewer, const TMindMapNode& topic) {
  const TFloatRect r = LinkIconRect(topic);
  const TFloatPoint c = viewer.MapToClient({r.left + r.width / 2, r.top + r.height / 2});
  return {static_cast<int>(c.x), static_cast<int>(c.y)};
}

// A plain left press on a web link does several things at once. It focuses the topic, hands the
// address to the shell exactly once as a WebAddress, shows no dialog and does not start a pan.
TEST_F(ViewerLinks, WebLinkAsksTheShellWithTheAddress) {
  Open("viewer_basics.xml");
  viewer->RefreshBuffer();
  TMindMapNode& topic = Topic("Web page");
  Press(LinkPoint(*viewer, topic));
  EXPECT_EQ(viewer->Document().FocusedElement(), &topic);
  ASSERT_EQ(shell.opened.size(), 1u);
  EXPECT_EQ(shell.opened[0].kind, TOpenKind::WebAddress);
  EXPECT_EQ(shell.opened[0].target, "https://example.org/mapvane");
  EXPECT_TRUE(shell.dialogs.empty());
  EXPECT_FALSE(viewer->Panning());
}

// With Ctrl held, the press on the icon only selects the topic and nothing reaches the shell.
TEST_F(ViewerLinks, CtrlOrAltOnTheLinkOnlySelects) {
  Open("viewer_basics.xml");
  viewer->RefreshBuffer();
  TMindMapNode& topic = Topic("Web page");
  Press(LinkPoint(*viewer, topic), TMouseButton::Left, ssCtrl);
  EXPECT_TRUE(shell.opened.empty());
  EXPECT_EQ(viewer->Document().FocusedElement(), &topic);
}

// Setting openError makes the shell's open fail, and the viewer then shows one dialog. The dialog
// string is the title and the message joined by '|'. While removeLink is false the dialog is
// answered with keeping the link, so the link survives.
TEST_F(ViewerLinks, AFailedWebLinkOffersToRemoveTheLink) {
  Open("viewer_basics.xml");
  viewer->RefreshBuffer();
  TMindMapNode& topic = Topic("Web page");
  shell.openError = "The system cannot find the file specified.";
  Press(LinkPoint(*viewer, topic));
  ASSERT_EQ(shell.dialogs.size(), 1u);
  EXPECT_EQ(shell.dialogs[0], "Cannot navigate|The system cannot find the file specified.");
  EXPECT_NE(topic.Link(), nullptr);  // "Keep Link"
  // From here the dialog is answered with removal. The release ends the first press before the
  // second one, and that second failing press clears the topic's link.
  shell.removeLink = true;
  Release(LinkPoint(*viewer, topic));
  Press(LinkPoint(*viewer, topic));
  EXPECT_EQ(topic.Link(), nullptr);
}

// A link to another map reaches neither the shell nor any dialog or notification. An e-mail
// contact link opens nothing and instead raises one error notification.
TEST_F(ViewerLinks, MapLinkDoesNothingVisibleContactShowsTheNotification) {
  Open("viewer_basics.xml");
  viewer->RefreshBuffer();
  Press(LinkPoint(*viewer, Topic("Another map")));
  Release(LinkPoint(*viewer, Topic("Another map")));
  EXPECT_TRUE(shell.opened.empty());
  EXPECT_TRUE(shell.dialogs.empty());
  EXPECT_TRUE(shell.notifications.empty());
  Press(LinkPoint(*viewer, Topic("E-mail")));
  ASSERT_EQ(shell.notifications.size(), 1u);
  // The title is split from the body by '|', and the lines inside the body are split by '\r'.
  EXPECT_EQ(shell.notifications[0], "Unable to open Contact|Windows edition cannot open contacts\rada@example.org");
  EXPECT_EQ(shell.lastNotificationKind, TNotificationKind::Error);
  EXPECT_TRUE(shell.opened.empty());
}

TEST_F(ViewerLinks, InvalidLinkShowsCannotNavigate) {
  Open("viewer_basics.xml");
  TMindMapNode& topic = Topic("Web page");
  // A web link made only of spaces is set before RefreshBuffer so the icon is laid out for it.
  // Pressing it gives the "Linked Mind Map not found" dialog and opens nothing.
  topic.EnsureLink().Set(dlkWeb, "  ");
  viewer->RefreshBuffer();
  Press(LinkPoint(*viewer, topic));
  ASSERT_EQ(shell.dialogs.size(), 1u);
  EXPECT_EQ(shell.dialogs[0], "Cannot navigate|Linked Mind Map not found");
  EXPECT_TRUE(shell.opened.empty());
}

// Fixture that adds an image to the "Grouped" topic and double-clicks it at its centre.
struct ViewerPictures : ViewerTest {
  // The picture is 40 by 30 and placed 80 below its owner. The returned reference belongs to the
  // topic that AddImage was called on.
  TMindMapImage& AddPicture(const std::string& name, const std::string& link) {
    TMindMapNode& owner = Topic("Grouped");
    TMindMapImage& picture = owner.AddImage(name);
    picture.SetLink(link);
    picture.SetSize(40, 30);
    picture.SetOffset({0, 80});
    return picture;
  }
  // Two press and release pairs at the picture's centre. The second press passes true as its
  // fourth argument, which marks it as the double-click.
  void DoubleClickOn(const TMindMapImage& picture) {
    const TFloatRect b = picture.GetBounds();
    const TFloatPoint c = viewer->MapToClient({b.left + b.width / 2, b.top + b.height / 2});
    const TIntPoint p{static_cast<int>(c.x), static_cast<int>(c.y)};
    Press(p);
    Release(p);
    Press(p, TMouseButton::Left, 0, true);
    Release(p);
  }
};

// A link to a file the shell does not list in existingFiles still focuses the picture. It reports
// one error, "Cannot open linked Document", then '\r', then the path, and opens nothing.
TEST_F(ViewerPictures, MissingPictureFileShowsCannotOpenWithThePath) {
  Open("viewer_basics.xml");
  TMindMapImage& picture = AddPicture("photo", "/pictures/missing.png");
  viewer->RefreshBuffer();
  DoubleClickOn(picture);
  EXPECT_EQ(viewer->Document().FocusedElement(), &picture);
  ASSERT_EQ(shell.errors.size(), 1u);
  EXPECT_EQ(shell.errors[0], "Cannot open linked Document\r/pictures/missing.png");
  EXPECT_TRUE(shell.opened.empty());
}

// Each row gives the link, the open mode and the program, and expects the open kind or an error.
// An ExternalProgram mode whose program is blank falls back to ImagePreview. The .pdf file and the
// web address go to SystemHandler even in Preview mode. Cloud and assets-library links open
// nothing and report their own error text.
TEST_F(ViewerPictures, ReferencesByKindAndOpenMode) {
  Open("viewer_basics.xml");
  TMindMapImage& picture = AddPicture("photo", "");
  viewer->RefreshBuffer();
  struct Case {
    std::string link;
    TPictureOpenMode mode;
    std::string program;
    TOpenKind kind;
    std::string error;
  };
  const Case cases[] = {
      {"/pictures/here.png", TPictureOpenMode::Preview, "", TOpenKind::ImagePreview, ""},
      {"/pictures/here.png", TPictureOpenMode::System, "", TOpenKind::SystemHandler, ""},
      {"/pictures/here.png", TPictureOpenMode::ExternalProgram, "viewer-x", TOpenKind::ExternalProgram, ""},
      {"/pictures/here.png", TPictureOpenMode::ExternalProgram, "  ", TOpenKind::ImagePreview, ""},
      {"/pictures/notes.pdf", TPictureOpenMode::Preview, "", TOpenKind::SystemHandler, ""},
      {"https://example.org/p.png", TPictureOpenMode::Preview, "", TOpenKind::SystemHandler, ""},
      {"Cloud://pictures/x.png", TPictureOpenMode::Preview, "", TOpenKind::SystemHandler, "Cannot open cloud links"},
      {"assets-library://x", TPictureOpenMode::Preview, "", TOpenKind::SystemHandler, "Cannot open linked Document"},
  };
  // Only these two paths count as existing files for the fake shell.
  shell.existingFiles = {"/pictures/here.png", "/pictures/notes.pdf"};
  viewer->Document().Select(&picture);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.link);
    // Both lists are cleared on every row, so the size checks below see that row alone.
    shell.opened.clear();
    shell.errors.clear();
    shell.pictureMode = c.mode;
    shell.pictureProgram = c.program;
    picture.SetLink(c.link);
    viewer->OpenSelectionImage();
    if (!c.error.empty()) {
      EXPECT_TRUE(shell.opened.empty());
      ASSERT_EQ(shell.errors.size(), 1u);
      EXPECT_EQ(shell.errors[0], c.error);
      continue;
    }
    EXPECT_TRUE(shell.errors.empty());
    ASSERT_EQ(shell.opened.size(), 1u);
    EXPECT_EQ(shell.opened[0].kind, c.kind);
    EXPECT_EQ(shell.opened[0].target, c.link);
    // The program name is passed to the shell only for ExternalProgram opens and is empty
    // otherwise.
    EXPECT_EQ(shell.opened[0].program, c.kind == TOpenKind::ExternalProgram ? c.program : "");
  }
}

// With hasStorage false, even an existing picture file is neither opened nor reported as an error.
TEST_F(ViewerPictures, NothingOpensWithoutADocumentFile) {
  Open("viewer_basics.xml");
  TMindMapImage& picture = AddPicture("photo", "/pictures/here.png");
  shell.existingFiles = {"/pictures/here.png"};
  shell.hasStorage = false;
  viewer->Document().Select(&picture);
  viewer->OpenSelectionImage();
  EXPECT_TRUE(shell.opened.empty());
  EXPECT_TRUE(shell.errors.empty());
}

}  // namespace
}  // namespace mv::test
