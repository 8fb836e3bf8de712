// The marker picker: a tool window whose side bar lists the image-marker kinds a seat may place,
// the seat's own, those of the groups it belongs to and the program-wide ones. A double click on
// an item places a marker of that kind for the local seat.
#pragma once

#include "controls/zBar.h"
#include "platform/Form.h"

#include <cstdint>
#include <memory>
#include <string>

class MainForm;

class MarkerForm {
  public:
    explicit MarkerForm(MainForm& table);
    ~MarkerForm();
    MarkerForm(const MarkerForm&) = delete;
    MarkerForm& operator=(const MarkerForm&) = delete;

    platform::Form& Window() { return form_; }
    controls::zBar& markerBar() { return *markerBar_; }

    // Unloads the window and loads it again with an empty bar.
    void Reload();

  private:
    void Form_Resize();
    void markerBar_ImageSelected(std::int16_t id);

    MainForm& table_;
    platform::Form form_;
    std::unique_ptr<controls::zBar> markerBar_;
};

// A marker of kind `id` for the seat, picked from the picker: made in the middle of what the table
// window shows, clear of the windows over it; its record number, 0 when none was made.
std::int16_t PlacePickedMarker(MainForm& table, std::int16_t id, std::int16_t player);

// Rebuilds the table's picker for a seat (the game's markerListOwner) and shows it; a picker
// already shown during play is only brought to the front.
void FillMarkerList(MainForm& table, std::int16_t player);
