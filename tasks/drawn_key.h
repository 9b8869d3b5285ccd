#pragma once
// What a task last drew from, for Task::DrawsAsBefore: the task records the values its Draw
// depends on each time it draws, and compares the current ones with them.

#include <array>
#include <optional>

namespace tavolle {

template <std::size_t N> class DrawnKey {
  public:
    using Values = std::array<int, N>;
    void Drew(const Values& values) { last_ = values; }
    bool Same(const Values& values) const { return last_ && *last_ == values; }

  private:
    std::optional<Values> last_; // none before the first draw
};

} // namespace tavolle
