/*
 * Draws two mute switches and keeps their look in step with the sound and music managers. A tap
 * goes from the button's action to onSoundTouched() or onMusicTouched(), which flips and saves the
 * manager's flag, then to the matching draw method, which replaces the whole button and raises its
 * event. No mute state is kept here: a draw reads it from the manager.
 */
#include "project/buttons/SoundsIndicators.h"

#include "Main.h"
#include "orrinFramework/util/DeviceAdapt.h"
#include "platform/display/DisplayObjectContainer.h"
#include "project/app/Application.h"
#include "project/buttons/TouchButton.h"
#include "project/data/AppData.h"
#include "project/sound/MusicManager.h"
#include "project/sound/SoundManager.h"
#include "project/util/ButtonUtil.h"

namespace project::buttons {

using orrinFramework::util::DeviceAdapt;
using orrinFramework::util::EventSender;

std::shared_ptr<SoundsIndicators> SoundsIndicators::create(
    const std::shared_ptr<platform::display::DisplayObjectContainer>& parent,
    platform::display::Point soundPoint, platform::display::Point musicPoint, bool adaptForDevice) {
    // Both events are first raised by the draws below, before the caller has the object to
    // subscribe on, so a caller that needs the starting state must read it itself.
    auto s = std::make_shared<SoundsIndicators>(parent, soundPoint, musicPoint, adaptForDevice);
    s->drawSoundBtn();
    s->drawMusicBtn();
    return s;
}

SoundsIndicators::SoundsIndicators(
    const std::shared_ptr<platform::display::DisplayObjectContainer>& parent,
    platform::display::Point soundPoint, platform::display::Point musicPoint, bool adaptForDevice)
    : soundChangedEvent(EventSender::create(this)),
      musicChangedEvent(EventSender::create(this)),
      _parent(parent),
      _soundPoint(soundPoint),
      _musicPoint(musicPoint),
      _adaptForDevice(adaptForDevice) {}

SoundsIndicators::~SoundsIndicators() {
    SoundsIndicators::destroy();
}

std::shared_ptr<TouchButton> SoundsIndicators::drawButton(const std::shared_ptr<TouchButton>& old,
                                                          bool muted, const char* onIcon,
                                                          const char* offIcon,
                                                          platform::display::Point point,
                                                          void (SoundsIndicators::*onTap)()) {
    // `old` refers to soundBtn or musicBtn itself, so that member still points at the destroyed
    // button until the caller assigns the result.
    if (old)
        old->destroy();  // safe inside its own action: nothing of it is used afterwards
    auto button = util::ButtonUtil::createButton(muted ? "greyCircleBtn" : "circleBtn",
                                                 muted ? offIcon : onIcon, std::nullopt,
                                                 [this, onTap] { (this->*onTap)(); });
    double x = DeviceAdapt::adaptSize(point.x);
    // The stretch works on the already scaled x, and is skipped while the stage width is 0.
    if (_adaptForDevice && Main::stageWidth > 0)
        x = DeviceAdapt::adaptX(x, Main::stageWidth);
    button->setX(x);
    button->setY(DeviceAdapt::adaptSize(point.y));
    // With the parent gone the button is still made and returned, but shown nowhere.
    if (auto parent = _parent.lock())
        parent->addChild(button);
    return button;
}

void SoundsIndicators::drawSoundBtn() {
    const auto& snd = app().snd;
    // A missing manager counts as not muted, which gives the "on" look.
    soundBtn = drawButton(soundBtn, snd && snd->muted(), "soundOn", "soundOff", _soundPoint,
                          &SoundsIndicators::onSoundTouched);
    soundChangedEvent->dispatch();
}

void SoundsIndicators::drawMusicBtn() {
    const auto& mus = app().mus;
    musicBtn = drawButton(musicBtn, mus && mus->muted(), "musicOn", "musicOff", _musicPoint,
                          &SoundsIndicators::onMusicTouched);
    musicChangedEvent->dispatch();
}

void SoundsIndicators::onSoundTouched() {
    if (isDisposed)
        return;
    if (const auto& snd = app().snd) {
        snd->setMuted(!snd->muted());
        // Saves the flag as read back from the manager, so the store matches what the next draw
        // shows.
        if (const auto& data = appData())
            data->setSndMuted(snd->muted());
    }
    drawSoundBtn();
}

void SoundsIndicators::onMusicTouched() {
    if (isDisposed)
        return;
    if (const auto& mus = app().mus) {
        mus->setMuted(!mus->muted());
        if (const auto& data = appData())
            data->setMusMuted(mus->muted());
    }
    drawMusicBtn();
}

void SoundsIndicators::destroy() {
    // Lets the destructor follow an explicit destroy() without releasing things twice.
    if (isDisposed)
        return;
    if (soundBtn)
        soundBtn->destroy();
    if (musicBtn)
        musicBtn->destroy();
    soundBtn.reset();
    musicBtn.reset();
    soundChangedEvent = freeEventSender(soundChangedEvent);
    musicChangedEvent = freeEventSender(musicChangedEvent);
    Controller::destroy();
}

}  // namespace project::buttons
