/*
 * Turns touch phases into the few answers a button acts on. A Began touch stores its global
 * position and arms the press; the Ended touch is measured against that point and then clears
 * everything. In between, cancel() disarms the press and may leave one release owed, while hold()
 * counts its calls only as long as the press is armed.
 */
#include "project/buttons/ButtonPress.h"

#include "orrinFramework/util/DeviceAdapt.h"
#include "platform/display/Mesh.h"
#include "platform/display/Touch.h"
#include "project/util/MathUtils.h"

namespace project::buttons {

using platform::display::TouchPhase;

ButtonPress::Change ButtonPress::touch(const platform::display::Touch& touch) {
    if (touch.phase() == TouchPhase::Began) {
        _pressed = true;
        _releasePending = false;
        _held = 0;
        _start = platform::display::Point{touch.globalX(), touch.globalY()};
        return Change::Began;
    }
    if (touch.phase() != TouchPhase::Ended)
        return Change::None;
    // A press that began before the button listened has no release of its own.
    if (!_pressed && !_releasePending)
        return Change::None;
    const bool counts = _pressed && _start;
    // The comparison is strict: with a limit that adapts to 100, a release 99 away is a tap and
    // one exactly 100 away is not.
    const bool near = counts && util::MathUtils::getDistance(_start->x, _start->y, touch.globalX(),
                                                             touch.globalY()) <
                                    orrinFramework::util::DeviceAdapt::adaptSize(MIN_DISTANCE);
    // Must follow the distance check, because it empties _start.
    reset();
    return near ? Change::Tapped : Change::Released;
}

bool ButtonPress::cancel(bool releaseStillComes) {
    if (!_pressed)
        return false;
    reset();
    // Set after reset(), which would otherwise clear it again.
    _releasePending = releaseStillComes;
    return true;
}

int ButtonPress::hold() {
    return _pressed ? ++_held : 0;
}

void ButtonPress::reset() {
    _pressed = false;
    _releasePending = false;
    _held = 0;
    _start.reset();
}

void ButtonPress::tint(const std::vector<std::shared_ptr<platform::display::Mesh>>& parts,
                       std::uint32_t rgb) {
    for (const auto& m : parts)
        if (m)
            m->setColor(rgb);
}

}  // namespace project::buttons
