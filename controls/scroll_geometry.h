#pragma once
// The arithmetic of a list's scroll bar: which items are visible, where the thumb is, what a
// press on the bar means and where a drag takes the list. The scroll bar task and the
// dispatch share it.

namespace tavolle::controls {

// What a press on the bar hits.
enum class BarPart { AboveThumb = 0, BelowThumb = 1, Thumb = 2 };

struct ScrollGeometry {
    int top = 0, height = 0; // the bar's track in screen pixels
    int position = 0;        // the first visible item
    int page = 1;            // items per page, at most the range
    int range = 1;           // items in the list, at least 1

    // A bar over `range` items with `page` visible. A list with no items still counts as one,
    // so the thumb arithmetic never divides by zero; the page is cut to the range.
    static ScrollGeometry Make(int top, int height, int position, int page, int range);

    int lastPosition() const { return range - page; }
    // `p` kept within 0..range - page.
    int Clamp(int p) const;
    void SetPosition(int p) { position = Clamp(p); }

    int thumbTop() const;
    int thumbBottom() const;
    BarPart HitPart(int y) const;
    // The position a thumb drag gives: the pointer moved from startY to y, the list was at
    // startPosition when the drag began.
    int DragPosition(int startPosition, int startY, int y) const;

    bool canScrollUp() const { return position > 0; }
    bool canScrollDown() const { return position < lastPosition(); }
};

} // namespace tavolle::controls
