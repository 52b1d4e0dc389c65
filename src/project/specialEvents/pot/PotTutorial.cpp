/*
 * Plays the how-to-play overlay as a chain of timed steps: the dark back fades in, its end starts
 * the movie, and the movie's start schedules the step texts. The title, description and prompt run
 * on their own tweens from build(). A tap sets _closing, tells the listeners of onClosingStart,
 * fades the whole content and then destroys the overlay. Timed callbacks hold weak pointers and
 * check isDisposed, so destroy() may come at any moment.
 */
#include "project/specialEvents/pot/PotTutorial.h"

#include <string>

#include "DIZeroroRezor.h"
#include "Main.h"
#include "orrinFramework/managers/AdManager.h"
#include "orrinFramework/motion/MainJuggler.h"
#include "platform/display/TextField.h"
#include "project/app/Application.h"
#include "project/buttons/TouchButton.h"
#include "project/specialEvents/pot/PotConfig.h"
#include "project/util/TextUtil.h"
#include "zentrope/display/LibraryZentrope.h"
#include "zentrope/display/Movie.h"

namespace project::specialEvents::pot {

using orrinFramework::motion::MainJuggler;
using util::TextUtil;

namespace {
// Layout (design units).
constexpr int TEXT_MAX_WIDTH = 1944;
constexpr double TITLE_Y = 88;
constexpr double TITLE_SIZE = 120;
constexpr std::uint32_t TITLE_COLOR = 0xFBFF00;
constexpr double DESCRIPTION_Y = 224;
constexpr double DESCRIPTION_SIZE = 76;
constexpr std::uint32_t DESCRIPTION_COLOR = 0xFCC492;
constexpr double MOVIE_BELOW_MIDDLE = 100;
constexpr double STEP_SIZE = 62;
// Added to the vertical offset of every step below, so all the step texts can be moved together.
constexpr double STEP_DROP = 20;
// Where each step's text sits from the movie's point, as its art places the steps.
constexpr double STEP_OFFSETS[PotTutorial::STEPS][2] = {{-520, 370}, {6, 126}, {566, 370}};
constexpr double PROMPT_SIZE = 62;
constexpr std::uint32_t PROMPT_COLOR = 0xFBA3E6;
constexpr int PROMPT_MAX_WIDTH = 540;
constexpr double PROMPT_ABOVE_BOTTOM = 88;
}  // namespace

// Building is kept out of the constructor because build() calls weakSelf(), and shared_from_this()
// works only once a shared_ptr owns the object.
std::shared_ptr<PotTutorial> PotTutorial::create() {
    auto tutorial = std::make_shared<PotTutorial>();
    tutorial->build();
    return tutorial;
}

PotTutorial::~PotTutorial() = default;

std::weak_ptr<PotTutorial> PotTutorial::weakSelf() {
    return std::static_pointer_cast<PotTutorial>(Controller::shared_from_this());
}

// The height at the bottom that the layout keeps free. The banner's height is divided by the
// vertical scale, so at scale 2 a height of 100 takes 50 off the stage; the scale test also avoids
// dividing by zero. The iOS part is added as it comes.
double PotTutorial::bottomOffset() {
    double banner = 0;
    if (const auto& ads = app().ads; ads && ads->isBottomAds && Main::scaleY > 0)
        banner = DIZeroroRezor::BANNERAD_HEIGHT / Main::scaleY;
    return banner + Main::iOSBottomOffset();
}

void PotTutorial::build() {
    createContent();
    const double w = Main::stageWidth, h = Main::stageHeight;
    const double bottom = bottomOffset();
    // The close button is held by this object, so a strong pointer in its callback would form a
    // cycle and keep both alive.
    const auto weak = weakSelf();

    // The dark back is the close button: a tap anywhere closes.
    _closeArea = buttons::TouchButton::create("blackBack", "", std::nullopt, [weak] {
        if (auto self = weak.lock(); self && !self->isDisposed)
            self->onTapped();
    });
    // The back is added first and so lies behind the movie and the texts; it spans the whole stage
    // to catch taps everywhere.
    _closeArea->setWidth(w);
    _closeArea->setHeight(h);
    _closeArea->setAlpha(0);
    content->addChild(_closeArea);
    MainJuggler::get().tween(_closeArea, FADE_TIME, {{"alpha", 1}}, {.onComplete = [weak] {
                                 if (auto self = weak.lock(); self && !self->isDisposed)
                                     self->startMovie();
                             }});

    // The movie waits on its first frame until the back is up.
    if (const auto& library = app().gameLib; library && library->containsAnimation(MOVIE)) {
        // Without the animation _movie stays null and the overlay runs on with its texts alone.
        _movie = library->createMovie(MOVIE);
        // Lets taps on the movie through to the close button behind it.
        _movie->setTouchable(false);
        _movie->stop();
        // Centred in the height left above the bottom offset, then moved down: with a stage height
        // of 1000 and an offset of 100, the point is 450 plus the adapted 100. showStep() repeats
        // this formula, so the two must change together.
        _movie->setPosition(w / 2, (h - bottom) / 2 + adaptSize(MOVIE_BELOW_MIDDLE));
        content->addChild(_movie);
    }

    // The description takes both limits from PotConfig, so its numbers follow the rules: 25 and
    // 35.
    const std::string buyable = std::to_string(PotConfig::MIDDLE_BOOSTERS_IN_POT);
    const std::string full = std::to_string(PotConfig::MAX_BOOSTERS_IN_POT);
    _title = slideInText(getText("pot_tutorial_title"), TITLE_SIZE, TITLE_COLOR, TITLE_Y);
    _description = slideInText(getText("pot_tutorial_desc", buyable, full), DESCRIPTION_SIZE,
                               DESCRIPTION_COLOR, DESCRIPTION_Y);

    _prompt = TextUtil::createTxt(0, 0, getText("tap_to_continue"), TextUtil::ZA_DOD_MAIN,
                                  PROMPT_SIZE, "center", PROMPT_COLOR, PROMPT_MAX_WIDTH);
    if (_prompt) {
        _prompt->alignPivot();
        // Measured up from the stage's bottom edge, so a banner lifts the prompt by its own
        // height.
        _prompt->setPosition(w / 2, h - adaptSize(PROMPT_ABOVE_BOTTOM) - bottom);
        _prompt->setAlpha(0);
        content->addChild(_prompt);
        // The delay counts from build(), not from the movie's start. The pulse waits for the fade
        // to end, so that two tweens do not drive the same alpha.
        MainJuggler::get().tween(_prompt, PROMPT_FADE_TIME, {{"alpha", 1}},
                                 {.delay = PROMPT_HIDDEN_TIME, .onComplete = [weak] {
                                      if (auto self = weak.lock(); self && !self->isDisposed)
                                          self->pulsePrompt();
                                  }});
    }
}

std::shared_ptr<platform::display::TextField> PotTutorial::slideInText(const std::string& text,
                                                                       double size,
                                                                       std::uint32_t color,
                                                                       double y) {
    // createTxt is given design units here, so the stage's middle is converted back; the setters
    // below take stage units, hence adaptSize there.
    const int cx = static_cast<int>(deAdaptsize(Main::stageWidth / 2));
    auto field = TextUtil::createTxt(cx, static_cast<int>(y), text, TextUtil::ZA_DOD_MAIN, size,
                                     "center", color, TEXT_MAX_WIDTH);
    if (!field)
        return nullptr;
    // Starts TEXT_SLIDE above its place and transparent; the tween then brings y and alpha to
    // their final values together.
    field->setY(adaptSize(y - TEXT_SLIDE));
    field->setAlpha(0);
    content->addChild(field);
    MainJuggler::get().tween(field, TEXT_SLIDE_TIME, {{"y", adaptSize(y)}, {"alpha", 1}});
    return field;
}

void PotTutorial::startMovie() {
    // A tap during the back's fade-in does not stop that fade, since onTapped() removes the tweens
    // of content and not those of its children. Its end can therefore still arrive here while the
    // overlay is closing.
    if (_closing)
        return;
    if (_movie) {
        _movie->playOnce();
        // The shared juggler keeps the movie until it is removed, which destroy() does.
        MainJuggler::get().add(_movie);
    }
    for (int step = 1; step <= STEPS; ++step) {
        const auto weak = weakSelf();
        // Step 1 comes one STEP_EVERY after the movie's start, step 2 after two, and so on. Going
        // through addDelayedCall lets onTapped() cancel those still waiting.
        addDelayedCall(MainJuggler::shared(), step * STEP_EVERY, [weak, step] {
            if (auto self = weak.lock(); self && !self->isDisposed)
                self->showStep(step);
        });
    }
}

void PotTutorial::showStep(int step) {
    const double w = Main::stageWidth, h = Main::stageHeight;
    // The movie's point, also when the library lacks the movie.
    const double mx = w / 2, my = (h - bottomOffset()) / 2 + adaptSize(MOVIE_BELOW_MIDDLE);
    // Steps count from 1 and rows from 0. Step 2 uses {6, 126}, so it sits 6 to the right of the
    // movie's point and 126 + 20 = 146 below it, in design units.
    const auto& offset = STEP_OFFSETS[step - 1];
    auto field = TextUtil::createTxt(0, 0, getText("pot_tutorial_step" + std::to_string(step)),
                                     TextUtil::ZA_DOD_MAIN, STEP_SIZE, "center", TextUtil::WHITE);
    if (!field)
        return;
    field->setPosition(mx + adaptSize(offset[0]), my + adaptSize(offset[1] + STEP_DROP));
    field->setAlpha(0);
    content->addChild(field);
    MainJuggler::get().tween(field, STEP_FADE_TIME, {{"alpha", 1}});
    // Kept so that texts() lists the field and destroy() can remove its tween.
    _steps.push_back(std::move(field));
}

void PotTutorial::pulsePrompt() {
    // The prompt's fade-in can end during closing, for the same reason as the back's; no pulse is
    // started then.
    if (!_prompt || _closing)
        return;
    MainJuggler::get().tween(_prompt, PULSE_TIME, {{"alpha", PULSE_ALPHA}},
                             {.repeatCount = 0, .reverse = true});
}

// Gives what exists at the moment: fields that could not be made are left out, and steps appear
// once shown. destroy() relies on this list, so a new text field has to be added here or its tween
// would outlive the overlay.
std::vector<std::shared_ptr<platform::display::TextField>> PotTutorial::texts() const {
    std::vector<std::shared_ptr<platform::display::TextField>> all;
    for (const auto& t : {_title, _description})
        if (t)
            all.push_back(t);
    all.insert(all.end(), _steps.begin(), _steps.end());
    if (_prompt)
        all.push_back(_prompt);
    return all;
}

void PotTutorial::onTapped() {
    if (_closing || isDisposed)
        return;
    // Set before the listeners run, so a tap or call coming back from one of them ends at the
    // check above.
    _closing = true;
    onClosingStart->dispatch();
    // A listener may have destroyed the overlay during the dispatch. The button's callback holds a
    // strong pointer meanwhile, so reading isDisposed is still valid.
    if (isDisposed)
        return;
    // The steps still to come stay away; what shows fades with the rest.
    removeAllDelayedCalls();
    MainJuggler::get().removeTweens(content);
    const auto weak = weakSelf();
    // Fading the container takes back, movie and texts out together, whatever alpha each has
    // reached.
    MainJuggler::get().tween(content, FADE_TIME, {{"alpha", 0}}, {.onComplete = [weak] {
                                 if (auto self = weak.lock(); self && !self->isDisposed)
                                     self->destroy();
                             }});
}

void PotTutorial::destroy() {
    if (isDisposed)
        return;
    auto& juggler = MainJuggler::get();
    if (content)
        juggler.removeTweens(content);
    // Has to run before the fields are reset below, as texts() would then return an empty list and
    // leave the tweens, the prompt's pulse among them, in the juggler.
    for (const auto& t : texts())
        juggler.removeTweens(t);
    onClosingStart->removeAllListeners();
    if (_movie) {
        juggler.remove(_movie.get());
        _movie.reset();
    }
    if (_closeArea) {
        juggler.removeTweens(_closeArea);
        _closeArea->destroy();
    }
    _closeArea.reset();
    _title.reset();
    _description.reset();
    _steps.clear();
    _prompt.reset();
    // Comes last, after the juggler has let go of the content and its children.
    View::destroy();
}

}  // namespace project::specialEvents::pot
