/*
 * Lays glare pictures over the button's back and swings them between two fixed poses as the button
 * is pressed and released. addGlares() makes the pictures, measures the back and sets the rest
 * pose; the press and release hooks then tween through pose(), relative to the centre measured
 * there. A glare whose picture is missing from the common atlas stays null and is skipped in both
 * places.
 */
#include "project/specialEvents/competition/CompetitionBaseButton.h"

#include <numbers>

#include "orrinFramework/util/DeviceAdapt.h"

#include "platform/display/Image.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextureAtlas.h"
#include "project/app/Application.h"
#include "project/util/ImageUtil.h"

namespace project::specialEvents::competition {

using orrinFramework::util::DeviceAdapt;

CompetitionBaseButton::CompetitionBaseButton(Action touchFunction, Atlas atlas)
    : ButtonBase(0, 0, std::move(touchFunction), std::move(atlas)) {}

void CompetitionBaseButton::addGlares() {
    // The glares are common pictures whatever atlas the button draws from.
    const auto& common = app().commonAtlas;
    const char* names[3] = {"blik_btn", "blik_btn", "blik_btn2"};
    std::shared_ptr<platform::display::Image>* slots[3] = {&_blick1, &_blick2, &_blick3};
    for (int i = 0; i < 3; ++i) {
        if (!common || !common->hasRegion(names[i]))
            continue;
        *slots[i] = util::ImageUtil::createImage(common, names[i]);
        (*slots[i])->alignPivot();
        (*slots[i])->setTouchable(false);
        backSprite->addChild(*slots[i]);
    }
    const auto b = backSprite->getBounds(backSprite.get());
    _centre = {DeviceAdapt::deAdaptsize(b.x + b.width / 2),
               DeviceAdapt::deAdaptsize(b.y + b.height / 2)};
    for (int i = 0; i < 3; ++i)
        if (auto g = glare(i)) {
            const auto& p = REST[i];
            // The setters take adapted sizes and radians, while the table holds design units and
            // degrees: the first glare's 25 degrees become about 0.436.
            g->setPosition(DeviceAdapt::adaptSize(_centre.x + p.x),
                           DeviceAdapt::adaptSize(_centre.y + p.y));
            g->setScaleX(p.scaleX);
            g->setScaleY(p.scaleY);
            g->setRotation(p.rotation * std::numbers::pi / 180);
            g->setAlpha(p.alpha);
        }
}

void CompetitionBaseButton::pose(const GlarePose (&poses)[3]) {
    // The tween is given design units and degrees as they stand in the table, unlike the direct
    // setters in addGlares().
    for (int i = 0; i < 3; ++i)
        if (auto g = glare(i))
            tweenDisplayObject(g, ANIM_TIME, poses[i].scaleX, poses[i].scaleY,
                               _centre.x + poses[i].x, _centre.y + poses[i].y, poses[i].rotation,
                               poses[i].alpha);
}

void CompetitionBaseButton::onTouch() {
    ButtonBase::onTouch();
    pose(PRESSED);
}

void CompetitionBaseButton::onUnTouch() {
    ButtonBase::onUnTouch();
    pose(REST);
}

void CompetitionBaseButton::destroy() {
    if (isDestroyed())
        return;
    // Tweens may still be running on the glares, so they are stopped before the references go.
    removeAllTweens();
    for (auto* g : {&_blick1, &_blick2, &_blick3})
        g->reset();
    ButtonBase::destroy();
}

}  // namespace project::specialEvents::competition
