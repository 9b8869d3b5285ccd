#pragma once
// The base of the ending's elements: each fades in when it is created and, when the script
// closes it (Action1), fades out and removes itself. It holds the pictures and animations it
// shows and releases them when it goes.

#include "graphics/surface.h"
#include "tasks/task.h"

#include <string_view>
#include <vector>

namespace tavolle {

class Animation;
class AnimationCache;
class ArchiveSet;

// Where the elements take their pictures from.
struct EndingAssets {
    const ArchiveSet* set = nullptr; // the main set
    AnimationCache* animations = nullptr;
};

// The six parameters of the create command, in argument order.
struct EndingParams {
    int p1 = 0, p2 = 0, p3 = 0, p4 = 0, p5 = 0, p6 = 0;
};

class EndingElement : public Task {
  public:
    // `fadeStep`: how much the level (0..256) changes a frame, coming in and going out.
    EndingElement(EndingAssets assets, int elementLayer, int fadeStep);
    ~EndingElement() override;

    void Create(TaskParam param) override;
    void Destroy() override;
    void Update() override;
    // Closes: the element fades out and then removes itself.
    void Action1() override;

    bool closing() const { return closing_; }

  protected:
    // Each frame after the fade has moved.
    virtual void Step() {}
    // Called when the close starts; an element that goes its own way overrides it and kills
    // itself when it is done.
    virtual void StartClosing() {}
    // Whether the fade decides when the element has gone (false for one that goes its own way).
    virtual bool ClosesByFade() const { return true; }

    // A picture or animation of the main set (nullptr when missing); held until the element
    // goes. An animation's "-msk.fil" mask is merged into its sheet when it has one.
    Surface* Picture(std::string_view name, bool transparent = false);
    Animation* AnimationOf(std::string_view name, bool transparent = false);
    Animation* AnimationOf(const ArchiveSet& set, std::string_view name, bool transparent);

    EndingAssets assets_;

  private:
    int layer_;
    int fadeStep_;
    bool closing_ = false;
    std::vector<Surface*> pictures_;
    std::vector<Animation*> animations_;
};

// Draws a masked cel at `alpha` (0..256) of its strength.
void DrawFaded(const Animation& animation, Surface& target, int x, int y, int motion, int tick,
               int alpha);

} // namespace tavolle
