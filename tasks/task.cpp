/*
 * The hooks are empty and the setters plain stores; the logic is in the hit tests, which use the
 * current cel's pixels when there is an animation and the surface's rectangle otherwise.
 */
#include "tasks/task.h"

#include "graphics/animation.h"
#include "graphics/surface.h"

namespace tavolle {

void Task::Create(TaskParam) {}
void Task::Destroy() {}
void Task::Update() {}
void Task::Draw() {}
void Task::Action1() {}
void Task::Action2() {}
void Task::Action3() {}
void Task::Action4() {}
void Task::Action5() {}
void Task::Action6() {}
void Task::ActionWithValue(int) {}

bool Task::HitTestOpaque(int px, int py) {
    if (!animation) return HitTestRect(px, py);
    const Cel* cel = animation->CelAt(motion, frame);
    if (!cel || !cel->sheet()) return false;
    const Rect screen = cel->ScreenRect(x, y);
    if (!screen.contains(px, py)) return false;
    // From screen to sheet: with the cel drawn at left 100 and its source at left 32, px 110 reads
    // column 42.
    const int sx = cel->source().left + px - screen.left;
    const int sy = cel->source().top + py - screen.top;
    // A cel may reach past its sheet; what lies outside is empty.
    const Surface& sheet = *cel->sheet();
    // The bounds test comes first to guard at(); a pixel of 0 counts as a miss.
    return sheet.bounds().contains(sx, sy) && sheet.at(sx, sy) != 0;
}

bool Task::HitTestRect(int px, int py) {
    // Right and bottom edges are exclusive: a surface 10 wide at x = 5 covers 5 to 14.
    return surface && px >= x && px < x + surface->width() && py >= y && py < y + surface->height();
}

void Task::Kill() {
    killed = true;
}
void Task::SetTag(int value) {
    tag = value;
}
void Task::SetPosition(int px, int py) {
    x = px;
    y = py;
}
void Task::SetX(int px) {
    x = px;
}
void Task::SetY(int py) {
    y = py;
}
int Task::GetX() {
    return x;
}
int Task::GetY() {
    return y;
}

} // namespace tavolle
