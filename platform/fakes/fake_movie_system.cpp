/*
 * Imitates movie playback without decoding anything. Calls on a player leave their traces in a
 * record it shares with the system, so the record can outlive the player. The end comes from
 * counting updates, not from elapsed time, and drawing fills the target with a single colour.
 */
#include "platform/fakes/fake_movie_system.h"

#include <algorithm>

namespace tavolle::platform {
namespace {

class FakeMoviePlayer final : public MoviePlayer {
  public:
    FakeMoviePlayer(std::shared_ptr<FakeMovieRecord> record, bool refuse, int updatesToEnd,
                    std::uint32_t colour)
        : record_(std::move(record)), refuse_(refuse), updatesToEnd_(updatesToEnd),
          colour_(colour) {}
    ~FakeMoviePlayer() override { record_->destroyed = true; }

    bool open(MovieSource source) override {
        // Stored before the refusal check, so the record shows the source of a refused open too.
        record_->source = std::move(source);
        if (refuse_) {
            error_ = "is not a movie";
            return false;
        }
        record_->opened = true;
        return true;
    }
    void play() override {
        if (!record_->opened) return;
        ++record_->plays;
        playing_ = true;
    }
    void stop() override {
        // Repeated stops count once, whereas every play() on an opened movie counts.
        if (!playing_) return;
        ++record_->stops;
        playing_ = false;
    }
    bool finished() override {
        // A movie that never opened is finished at once. With updatesToEnd_ at 3, the third
        // update() made while playing ends it; at 0 it never ends by itself.
        return !record_->opened || (updatesToEnd_ > 0 && record_->updates >= updatesToEnd_);
    }
    void seek(std::int64_t position) override { record_->seek = position; }
    void setVolume(std::int32_t hundredthsOfDb) override {
        record_->volume = std::clamp(hundredthsOfDb, kVolumeSilent, kVolumeFull);
    }
    void update() override {
        if (playing_) ++record_->updates;
    }
    void draw(const PixelTarget& target) override {
        // Rows are pitch pixels apart, and those beyond width stay untouched. The fill is 0 until
        // the first play() and keeps the colour after stop().
        for (int y = 0; y < target.height; ++y)
            std::fill_n(target.pixels + std::ptrdiff_t(y) * target.pitch, target.width,
                        record_->plays > 0 ? colour_ : 0u);
    }
    const std::string& error() const override { return error_; }

  private:
    std::shared_ptr<FakeMovieRecord> record_;
    bool refuse_;
    int updatesToEnd_;
    std::uint32_t colour_;
    bool playing_ = false;
    std::string error_;
};

} // namespace

std::unique_ptr<MoviePlayer> FakeMovieSystem::createPlayer(std::shared_ptr<Mixer> mixer,
                                                           bool globalFocus, Clock&) {
    hadSound_ = mixer != nullptr;
    hadGlobalFocus_ = globalFocus;
    players_.push_back(std::make_shared<FakeMovieRecord>());
    return std::make_unique<FakeMoviePlayer>(players_.back(), refuseOpen, updatesToEnd, colour);
}

} // namespace tavolle::platform
