/*
 * Turns a player's id or name into a background number and a face number and draws the two as one
 * mesh batch. pictureNumbers() chooses the pair through getGroupByCharacterID(); drawGenerated()
 * looks up the textures, stores the batch in the record and hands it to adaptImageSize(). The
 * player's own row skips the choice and uses its photo or fixed numbers.
 */
#include "project/specialEvents/competition/UserIconNonFriend.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "platform/display/Image.h"
#include "platform/display/MeshBatch.h"
#include "platform/display/TextureAtlas.h"
#include "platform/display/Utf8.h"
#include "project/app/Application.h"
#include "project/cloud/FriendData.h"
#include "project/data/AppData.h"
#include "project/util/ImageUtil.h"

namespace project::specialEvents::competition {

namespace {
// The text's letters (code points) as one-letter UTF-8 texts.
std::vector<std::string> letters(const std::string& text) {
    // Splitting by code point keeps a letter of several bytes whole, as getGroupByCharacterID()
    // accepts exactly one letter.
    std::vector<std::string> out;
    for (const char32_t c : platform::display::decodeUtf8(text)) {
        std::string one;
        platform::display::appendUtf8(one, c);
        out.push_back(std::move(one));
    }
    return out;
}
}  // namespace

int UserIconNonFriend::getGroupByCharacterID(const std::string& symbol, int groups) {
    if (symbol.empty() || platform::display::decodeUtf8(symbol).size() != 1)
        throw std::invalid_argument("Input parameter must be one letter, not more and not null");
    int position = 0;
    // The table holds one-byte characters, so a letter of several bytes keeps position 0 and gets
    // group 1.
    if (symbol.size() == 1) {
        char c = symbol[0];
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        const auto* found = std::find(PLAYER_ID_CHARACTERS.begin(), PLAYER_ID_CHARACTERS.end(), c);
        if (found != PLAYER_ID_CHARACTERS.end())
            position = static_cast<int>(found - PLAYER_ID_CHARACTERS.begin());
    }
    // '9' has position 35, so 20 groups give 35 % 20 + 1 = 16. A group count of 0 or less gives 1
    // instead of dividing by zero.
    return groups > 0 ? position % groups + 1 : 1;
}

std::pair<int, int> UserIconNonFriend::pictureNumbers(const std::string& playerId,
                                                      const std::string& name) {
    // The id "b7" gives background 2 (position 1) and face 15 (position 33, 33 % 19 + 1).
    if (const auto id = letters(playerId); !id.empty()) {
        const int background = getGroupByCharacterID(id[0], BACKGROUND_GROUPS);
        // A one-letter id has no second symbol for the face.
        const int face = id.size() > 1 ? getGroupByCharacterID(id[1], FACE_GROUPS) : 1;
        return {background, face};
    }
    // Names are read from the end: "Anna" takes background 1 from the last "a" and face 14 from
    // the "n" before it. Shorter names get {1, 1}.
    if (const auto n = letters(name); n.size() >= 2)
        return {getGroupByCharacterID(n[n.size() - 1], BACKGROUND_GROUPS),
                getGroupByCharacterID(n[n.size() - 2], FACE_GROUPS)};
    return {1, 1};
}

void UserIconNonFriend::createNonFriendImage() {
    if (!friendData)
        return;
    if (friendData->isYou) {
        const auto& data = app().data;
        if (data && data->profilePictureBitmap) {
            auto photo = platform::display::Image::create(data->profilePictureBitmap);
            photo->setWidth(adapt(BACKGROUND_SIZE));
            photo->setHeight(adapt(BACKGROUND_SIZE));
            auto batch = project::util::ImageUtil::createMeshBatch();
            batch->addMesh(*photo);
            friendData->mesh = batch;
            adaptImageSize(batch);
            return;
        }
        // Face 20 lies outside the 1 to 19 that pictureNumbers() can return.
        drawGenerated(OWN_BACKGROUND, OWN_FACE);
        return;
    }
    const auto [background, face] = pictureNumbers(friendData->playerId, friendData->name);
    drawGenerated(background, face);
}

void UserIconNonFriend::drawGenerated(int background, int face) {
    // Without the atlas nothing is drawn and the record's mesh stays as it was. friendData must be
    // set by now; createNonFriendImage() checks it.
    const auto atlas = atlasLeaders();
    if (!atlas)
        return;
    _generated = {background, face};
    auto batch = project::util::ImageUtil::createMeshBatch();
    const double side = adapt(BACKGROUND_SIZE);
    if (const auto texture = atlas->getTexture("icon_bg" + std::to_string(background))) {
        auto back = platform::display::Image::create(texture);
        back->setWidth(side);
        back->setHeight(side);
        batch->addMesh(*back);
    }
    if (const auto texture = atlas->getTexture("icon_face" + std::to_string(face))) {
        auto front = platform::display::Image::create(texture);
        // Centres the face on the square background, at the face's own size.
        front->setPosition((side - front->width()) / 2, (side - front->height()) / 2);
        if (batch->canAddMesh(*front))
            batch->addMesh(*front);
    }
    friendData->mesh = batch;
    adaptImageSize(batch);
}

}  // namespace project::specialEvents::competition
