#pragma once
// A dialog whose panel is one static movie of an animation library instead of the framed
// panel. It stays where createZentropeDialog placed it until the dialog calls tweenDialog().
#include <memory>
#include <string>

#include "project/dialog/Dialog.h"

namespace project::dialog {

class ZentropeDialog : public Dialog {
public:
    void destroy() override;
    const std::shared_ptr<platform::display::DisplayObject>& dialogBackMovie() const {
        return _dialogBackMovie;
    }

protected:
    // Remembers the symbol, then createDialogNew().
    virtual void createZentropeDialog(const std::string& name);
    // A new panel with the back movie; positions it; starts no slide-in.
    void createDialogNew(int extraLength = 0) override;
    virtual std::string getFontName() const { return "za_dod_main"; }
    // The second argument is a y here.
    void createTitle(const std::string& title, int yPos = -1, int maxWidth = 680) override;
    virtual double dialogXCenterRaw() const { return raw(_dWidth) / 2; }
    virtual Library backGraphicsLibrary() const;

    std::string _dialogName;
    std::shared_ptr<platform::display::DisplayObject> _dialogBackMovie;
};

}  // namespace project::dialog
