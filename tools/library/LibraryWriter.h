#pragma once
// Writes an animation library document (the game's JSON form) from a compact description.
//
// Description, one entry a line ('#' starts a comment, indentation is free):
//   library frameRate=30
//   image <name>                     an image symbol without a movie that shows it
//   static <id>                      a static movie; each following "piece" is one layer
//     piece <ref> [key=value ...]
//     frame <prefix> size=w,h [loc=x,y] [tint=..] [alpha=..]   a nine-slice panel of the
//                                    regions <prefix>_c, _t, _s, _m (corner, top, side, centre)
//   movie <id>                       a movie; layers hold key frames that follow each other
//     layer <name> [flipbook]
//       kf <duration> [at=<index>] [key=value ...]
// Key frame keys: ref, loc=x,y  scale=s|sx,sy  rot=degrees  skew=dx,dy (degrees)
//   pivot=x,y|center  alpha  ease (-1..1)  label  tint=#RRGGBB  mul=r,g,b  off=r,g,b
//   tweened=0  visible=0. loc and pivot are design units (scale factor 4); "center" is the
//   middle of the image's region.
// Every ref that is not a movie of the description is an image symbol and must be a region of
// the atlas; an unknown one fails naming the file, the line and the entry.
#include <string>

#include <nlohmann/json.hpp>

#include "LibraryCheck.h"

namespace tools::library {

// atlasFile is the picture file name written into the texture group (e.g. "common.png").
// `atlasRegions` holds the factor-4 regions (rect and frame size). Throws std::runtime_error.
nlohmann::json writeLibrary(const std::string& descriptionPath, const std::string& atlasXmlPath,
                            const std::string& atlasFile);

}  // namespace tools::library
