// gf_soundgen: synthesises every sound effect and both music loops from their recipes.
//   gf_soundgen <recipe dir> <asset dir> <music dir>
// writes <asset dir>/sounds/<Name>.wav for each effect and music track (the embedded sounds)
// and <music dir>/<Name>.ogg for each music track (the native player's files).
#include <filesystem>
#include <iostream>
#include <thread>
#include <vector>

#include "sounds/EffectLibrary.h"
#include "sounds/MusicComposer.h"
#include "sounds/OggEncoder.h"
#include "sounds/RecipeBook.h"
#include "sounds/SoundNames.h"
#include "sounds/WavFile.h"

int main(int argc, char** argv) {
    using namespace tools::sounds;
    if (argc < 4) {
        std::cerr << "usage: gf_soundgen <recipe dir> <asset dir> <music dir>\n";
        return 2;
    }
    const std::filesystem::path sounds = std::filesystem::path(argv[2]) / "sounds";
    const std::filesystem::path music = argv[3];
    try {
        const RecipeBook book = RecipeBook::load(argv[1]);
        // Every name the game plays needs a recipe, and every recipe a name the game plays.
        for (const std::string& name : SoundNames::effects())
            if (!book.effects.count(name))
                throw std::runtime_error("no recipe for effect " + name);
        for (const std::string& name : SoundNames::music())
            if (!book.music.count(name))
                throw std::runtime_error("no score for music " + name);
        if (book.effects.size() != SoundNames::effects().size() ||
            book.music.size() != SoundNames::music().size())
            throw std::runtime_error("the recipes hold sounds the game never plays");
        std::filesystem::create_directories(sounds);
        std::filesystem::create_directories(music);
        for (const std::string& name : SoundNames::effects())
            WavFile::write((sounds / (name + ".wav")).string(), EffectLibrary::render(book, name));
        std::vector<std::thread> jobs;
        std::vector<std::string> errors(SoundNames::music().size());
        for (std::size_t k = 0; k < SoundNames::music().size(); ++k) {
            jobs.emplace_back([&, k] {
                try {
                    const std::string& name = SoundNames::music()[k];
                    const Buffer loop = MusicComposer::render(book, name);
                    WavFile::write((sounds / (name + ".wav")).string(), loop);
                    OggEncoder::write((music / (name + ".ogg")).string(), loop);
                } catch (const std::exception& e) {
                    errors[k] = e.what();
                }
            });
        }
        for (std::thread& j : jobs)
            j.join();
        for (const std::string& e : errors)
            if (!e.empty())
                throw std::runtime_error(e);
    } catch (const std::exception& e) {
        std::cerr << "gf_soundgen: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
