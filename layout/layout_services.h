#pragma once
// The document's update step and its registration with the model.
namespace mv {

class TMindMap;

// Measures every topic and free text with pending changes; when a geometry changed, lays the map
// out (the reduced pass while layout is suspended), then the cross-link paths and group borders,
// clears the layout-needed mark and asks for a repaint. A call made while a layout of the same
// document is running is ignored.
void UpdateDocumentLayout(TMindMap& map);

// Registers the update step and the stacking of central themes as the model's map services.
void RegisterLayoutServices();

}  // namespace mv
