#pragma once
// The display tree of the platform runtime, in one include.
//
// API summary
//   Geometry      Point, Rectangle, Matrix (a b c d tx ty; m.concat(n) = m then n)
//   Tree          DisplayObject (x y pivot scale skew rotation[rad] alpha visible touchable name,
//                 width/height writes keep the scale's sign, getBounds(space),
//                 getTransformationMatrix, localToGlobal/globalToLocal, alignPivot,
//                 removeFromParent, dispose [idempotent], filter, blendMode, TweenTarget properties
//                 by name) DisplayObjectContainer / Sprite (addChild[At] moves a parented child,
//                 removeChild[At], removeChildren(begin, end, dispose), getChildAt/Index,
//                 setChildIndex, swapChildren, contains, clipRect, touchGroup), Stage (stage size,
//                 viewport, content scale factor,
//                 injectTouch/processTouches/resetTouches/cancelTouches, advanceFrame(dt))
//   Meshes        Mesh (vertices, colour, style, texture), Quad, Image (trimmed frames in bounds),
//                 MeshBatch (addMesh(mesh, matrix, alpha, subset, ignoreTransformations),
//                 canAddMesh, clear, batchable), MeshStyle, ColorOffsetStyle
//   Textures      Texture (fromPixels, fromColor, fromTexture region + frame; dispose), TextureData
//   (the
//                 picture and its backend handle), TextureAtlas (XML; getTexture null when missing,
//                 getTextures/getNames sorted)
//   Filters       FragmentFilter, ColorMatrixFilter (brightness, contrast, saturation, hue, tint,
//   invert) Events        EventDispatcher (tokens or (owner, key) identities, bubbling), Event,
//   EnterFrameEvent,
//                 Touch, TouchEvent (getTouch(target, phase)), TouchPhase
//   Text          TextField, TextFormat, TextOptions, BitmapFont (AngelCode XML), DeviceFont
//   ("_sans"),
//                 utf8 helpers (utf16Length)
// Painting lives in platform::render (Painter, RenderBackend, RecordingBackend, GlBackend).
#include "platform/display/Align.h"
#include "platform/display/BitmapFont.h"
#include "platform/display/BlendMode.h"
#include "platform/display/Color.h"
#include "platform/display/ColorMatrixFilter.h"
#include "platform/display/ColorOffsetStyle.h"
#include "platform/display/DeviceFont.h"
#include "platform/display/DisplayObject.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/EnterFrameEvent.h"
#include "platform/display/Event.h"
#include "platform/display/EventDispatcher.h"
#include "platform/display/FragmentFilter.h"
#include "platform/display/Image.h"
#include "platform/display/Matrix.h"
#include "platform/display/Mesh.h"
#include "platform/display/MeshBatch.h"
#include "platform/display/MeshStyle.h"
#include "platform/display/Point.h"
#include "platform/display/Quad.h"
#include "platform/display/Rectangle.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/display/TextField.h"
#include "platform/display/TextFormat.h"
#include "platform/display/TextOptions.h"
#include "platform/display/Texture.h"
#include "platform/display/TextureAtlas.h"
#include "platform/display/TextureData.h"
#include "platform/display/Touch.h"
#include "platform/display/TouchEvent.h"
#include "platform/display/TouchPhase.h"
#include "platform/display/Utf8.h"
