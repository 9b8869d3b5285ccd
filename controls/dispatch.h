#pragma once
// The control dispatch of a frame: scroll-bar drags, the wheel, keyboard and joystick
// navigation over the control table, clicks and cancels on the hovered control, the shortcuts
// that need no control, and the hover that follows the pointer with its help chip.
//
// It owns the hover: which control is hovered and whether the keyboard put it there. What a
// click or a cancel does, and everything the screens show, is the host's.

#include "controls/dispatch_host.h"
#include "controls/hover_memory.h"

#include <cstdint>

namespace tavolle::controls {

class ControlDispatch {
  public:
    explicit ControlDispatch(DispatchHost& host) : host_(host) {}

    // One frame of dispatch.
    void Dispatch();

    // Makes `id` the hovered control: the previous one lets go, the new one lights up and is
    // remembered for its group, the cursor sound plays and its help chip, card or popup shows.
    // Nothing for a control that its screen does not show.
    void HoverControl(int id);
    // Nothing hovered any more; the help chip, card or popup goes.
    void ClearHover();

    int hovered() const { return hovered_; }
    bool hoveredByKeyboard() const { return byKeyboard_; }
    bool draggingList() const { return listDrag_; }

    // A slider dragged by the mouse (while the left button is held) or by the keys (Left and
    // Right move it by one while FunctionA is held).
    enum class SliderDrag { None, Mouse, Keys };
    void StartSliderDrag(int id, SliderDrag how);
    SliderDrag sliderDrag() const { return sliderDrag_; }

    // Keyboard navigation by one direction (InputUp, InputDown, InputLeft, InputRight).
    void Navigate(std::uint32_t direction);

  private:
    bool WheelTurned(int wheel);
    void StepListDrag();
    void StepSliderDrag();
    bool ClickScrollBar();
    void TrackHover();

    void UpDownHovered(int delta);
    void UpDownNothingHovered(int delta);
    void LeftRightHovered(int delta);
    void LeftRightNothingHovered(int delta);

    void GoToBar(Bar bar, HoverGroup group);
    void GoToTopBar() { GoToBar(Bar::Top, HoverGroup::TopBar); }
    void GoToSaveBar() { GoToBar(Bar::Save, HoverGroup::SaveBar); }
    void GoToAutoBar() { GoToBar(Bar::Auto, HoverGroup::AutoBar); }
    void GoToMenuBar();
    void GoToLastOnPage();
    void ScrollTo(int id);
    void StepSaveList(int position);
    void EventSheetFromMenuBar(int delta);

    // Grid pages (config page, event sheet): the next control a row up or down, or along
    // the row; -1 for none.
    int NearestInColumn(int from, int delta) const;
    int NearestInRow(int from, int delta) const;
    bool OnPage(int id, bool pageOptionsChosenOnly) const;

    bool InSaveMenu() const;
    bool OnConfigPage() const;
    bool OnEventSheet() const;
    bool Allows(int id) const; // control id's masks meet the mode and the wait state

    DispatchHost& host_;
    int hovered_ = -1;
    bool byKeyboard_ = false;
    bool listDrag_ = false;
    int dragStartY_ = 0;
    int dragStartPosition_ = 0;
    SliderDrag sliderDrag_ = SliderDrag::None;
    int sliderId_ = -1;
};

} // namespace tavolle::controls
