/*
 * Turns the tops and heights the boxes had when built into scroll positions, and picks the box a
 * key leads to; it keeps no state.
 */
#include "screens/backlog/backlog_layout.h"

#include <algorithm>

namespace tavolle::backlog {

int BoxHeight(int contentHeight, bool withFace) {
    const int height = contentHeight + kTextPadding;
    return withFace ? std::max(height, kFaceBoxHeight) : height;
}

int ScrollRange(int oldestTop) {
    return kScreenHeight - oldestTop;
}

// With the oldest top at -400 the range is 1000 and the last position 400; a list that fits the
// screen gets 0 and cannot scroll.
int LastPosition(int oldestTop) {
    return std::max(ScrollRange(oldestTop) - kScreenHeight, 0);
}

int CentringPosition(int topAtCreation, int height, int oldestTop) {
    return topAtCreation + LastPosition(oldestTop) - (kScreenHeight - height) / 2;
}

int BoxTop(int topAtCreation, int oldestTop, int position) {
    return topAtCreation + LastPosition(oldestTop) - position;
}

int OlderBox(int index, int count) {
    return index + 1 >= count ? 0 : index + 1;
}

// The caller must rule out an empty list, for which this gives -1.
int NewerBox(int index, int count) {
    return index <= 0 ? count - 1 : index - 1;
}

int PageOlder(int index, int count) {
    return std::min(index + kPageBoxes, count - 1);
}

int PageNewer(int index) {
    return std::max(index - kPageBoxes, 0);
}

} // namespace tavolle::backlog
