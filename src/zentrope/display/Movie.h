#pragma once
// The animated symbol of a library: a sprite that stacks one Layer per layer record and steps
// through frames as an animation clock advances it.
//
// Sections: 1. making  2. state and labels  3. play control  4. clock tick  5. display
//
// - A new movie plays in a loop from frame 0 once it is put on a clock, and asks its clock to
//   drop it whenever it leaves the stage; an owner that shows it again adds it again.
// - labelPassed is raised with each passed label (std::string); completeEvent with nothing
//   when playTo or playOnce reach their stop frame. The owner may destroy completeEvent
//   (removeCompleteEvent); the movie then raises nothing at the end.
// - A label listener may call any operation: goTo there is held until the label pass ends, and
//   a stop ends the play at this tick.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "orrinFramework/interfaces/IMovie.h"
#include "orrinFramework/util/EventSender.h"
#include "platform/display/Sprite.h"
#include "platform/tween/Animatable.h"
#include "zentrope/display/MoviePosition.h"
#include "zentrope/mold/MovieMold.h"

namespace zentrope::display {

class Layer;
class LibraryZentrope;

class Movie : public platform::display::Sprite,
              public platform::tween::Animatable,
              public orrinFramework::interfaces::IMovie {
public:
    static constexpr const char* FIRST_FRAME = mold::MovieMold::FIRST_FRAME;
    static constexpr const char* LAST_FRAME = mold::MovieMold::LAST_FRAME;
    static constexpr std::int32_t STOPPED = 0;
    static constexpr std::int32_t PLAYING_CHILDREN_ONLY = 1;
    static constexpr std::int32_t PLAYING = 2;
    static constexpr std::int32_t NO_FRAME = -1;

    // 1. Making --------------------------------------------------------------------------------
    // Builds the layers and draws frame 0. Fails with the layers' errors, and with the
    // frame-range error for frame 0 when the movie has no frames.
    static std::shared_ptr<Movie> create(std::shared_ptr<const mold::MovieMold> src,
                                         double frameRate, LibraryZentrope& library);
    Movie();
    ~Movie() override;

    // 2. State and labels ----------------------------------------------------------------------
    std::int32_t frame() const { return _frame; }
    std::int32_t numFrames() const { return _numFrames; }
    bool isPlaying() const { return _state == PLAYING; }
    std::int32_t state() const { return _state; }
    std::int32_t stopFrame() const { return _stopFrame; }
    double playTime() const { return _playTime; }
    double frameRate() const { return _frameRate; }
    // The lowest frame carrying the label, else -1.
    std::int32_t getFrameForLabel(std::string_view label) const;
    bool hasLabel(std::string_view label) const { return getFrameForLabel(label) != NO_FRAME; }

    std::shared_ptr<orrinFramework::util::EventSender> labelPassed() const override {
        return _labelPassed;
    }
    std::shared_ptr<orrinFramework::util::EventSender> completeEvent() const override {
        return _completeEvent;
    }
    // Drops the completion event: its listeners go and it is destroyed.
    void removeCompleteEvent();

    // 3. Play control (each but stop returns the movie, so calls chain) ------------------------
    Movie& play();
    Movie& stop() override;
    Movie& playChildrenOnly();
    Movie& loop();
    // The stop frame is taken unchecked; a frame outside the movie fails when it is reached.
    Movie& stopAt(const MoviePosition& position);
    Movie& playTo(const MoviePosition& position);
    Movie& playOnce();
    Movie& goTo(const MoviePosition& position);

    // 4. Clock tick ----------------------------------------------------------------------------
    // Fails with "Invalid time [dt=<dt>]" for a negative dt.
    void advanceTime(double dt) override;

    // 5. Display -------------------------------------------------------------------------------
    // The union of the layers' current displays that show a symbol; a zero-size rectangle at
    // the movie's origin when none does.
    platform::display::Rectangle getBounds(
        const platform::display::DisplayObject* targetSpace) const override;
    // Every display of every layer, then the movie itself.
    void setTouchable(bool value);
    void dispose() override;
    // For layers: restart at frame 0 and sit out the next tick.
    void addedToLayer();

    const std::vector<std::unique_ptr<Layer>>& layers() const { return _layers; }

protected:
    // Builds from the record; a sample movie calls it when it is started.
    void build(std::shared_ptr<const mold::MovieMold> src, double frameRate,
               LibraryZentrope& library, bool sample,
               const std::shared_ptr<platform::display::DisplayObject>& target);
    bool isBuilt() const { return _src != nullptr; }
    // Called in the tick that stops the play, before completeEvent.
    virtual void onPlayStopped() {}
    void setFrameRate(double frameRate) { _frameRate = frameRate; }

private:
    std::int32_t resolve(const MoviePosition& position) const;
    void updateFrame(std::int32_t n, double dt);
    void passLabels(std::int32_t from, std::int32_t count);

    std::int32_t _state = PLAYING;
    std::int32_t _frame = NO_FRAME;
    std::int32_t _stopFrame = NO_FRAME;
    std::int32_t _pendingFrame = NO_FRAME;
    bool _isUpdatingFrame = false;
    double _playTime = 0;
    double _duration = 0;
    std::int32_t _numFrames = 0;
    double _frameRate = 0;
    std::shared_ptr<const mold::MovieMold> _src;  // holds the labels shared by its movies
    const std::vector<std::vector<std::string>>* _labels = nullptr;
    std::vector<std::unique_ptr<Layer>> _layers;
    bool _skipAdvanceTime = false;
    std::shared_ptr<orrinFramework::util::EventSender> _labelPassed;
    std::shared_ptr<orrinFramework::util::EventSender> _completeEvent;
};

}  // namespace zentrope::display
