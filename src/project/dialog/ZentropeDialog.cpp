/*
 * Puts a dialog together from a fresh panel, a back movie looked up by name and a title centred
 * across the width. createZentropeDialog has to run before createTitle, because it makes the panel
 * that the title is added to. Subclasses can change the library and the font through virtual
 * getters.
 */
#include "project/dialog/ZentropeDialog.h"

#include "orrinFramework/display/Free.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"
#include "project/app/Application.h"
#include "project/util/TextUtil.h"
#include "zentrope/display/LibraryZentrope.h"

namespace project::dialog {

location::QuickView::Library ZentropeDialog::backGraphicsLibrary() const {
    return app().gameLib;
}

void ZentropeDialog::createZentropeDialog(const std::string& name) {
    _dialogName = name;
    createDialogNew();
}

void ZentropeDialog::createDialogNew(int /*extraLength*/) {
    _panel = platform::display::Sprite::create();
    content->addChild(_panel);
    // An empty name, a null library or an unknown symbol leaves the panel without a back movie;
    // the panel itself still exists, so later children have a parent.
    if (!_dialogName.empty())
        if (const auto library = backGraphicsLibrary();
            library && library->containsStaticMovie(_dialogName)) {
            _dialogBackMovie = library->createDisplayObject(_dialogName);
            _dialogBackMovie->setTouchable(false);
            _panel->addChild(_dialogBackMovie);
        }
    updateDialogPositionAfterCreation();
}

void ZentropeDialog::createTitle(const std::string& title, int yPos, int maxWidth) {
    auto holder = platform::display::Sprite::create();
    holder->setPosition(_dWidth / 2.0, adapt(yPos));
    _titleTxt = util::TextUtil::createTxt(0, 0, title, getFontName(), 78, "center",
                                          util::TextUtil::WHITE, maxWidth);
    if (_titleTxt)
        holder->addChild(_titleTxt);
    _panel->addChild(holder);
}

void ZentropeDialog::destroy() {
    if (isDisposed)
        return;
    // The movie is released before the base teardown.
    _dialogBackMovie = orrinFramework::display::free(_dialogBackMovie);
    Dialog::destroy();
}

}  // namespace project::dialog
