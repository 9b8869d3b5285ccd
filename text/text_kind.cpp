/*
 * Maps a text kind to its fixed metrics, listed as character width, line height, line gap, fade
 * frames and layer. Kinds are matched whole, so two kinds or'ed together match no case and get the
 * default row.
 */
#include "text/text_kind.h"

namespace tavolle {

TextMetrics MetricsOf(int kind) {
    using namespace text_kind;
    switch (kind) {
    case Story:
    case StoryAtOnce:
    case Name:
    case Backlog:
        return {20, 30, 8, 6, 4};
    case Caption:
        return {12, 18, 0, 6, 5};
    case Information:
        return {14, 21, 0, 6, 5};
    case LargeCaption:
        return {20, 30, 0, 1, 5};
    case MediumCaption:
        return {16, 24, 0, 1, 5};
    case MenuText:
        return {14, 21, 6, 1, 5};
    case ConfigLabel:
        return {14, 21, 0, 1, 4};
    case MessageBox:
        return {14, 21, 8, 6, 6};
    default:
        return {0, 0, 0, 1, 4};
    }
}

} // namespace tavolle
