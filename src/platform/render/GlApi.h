/*
 * Turns one list of GL entry points into a table of function pointers, beside the numeric types
 * and constants their calls take. The list is expanded twice: in Api, where each entry becomes a
 * null pointer member, and in Api::load(), which looks each one up by name and fills it in. A GL
 * context must therefore be current when load() runs, and load() must have returned true before
 * anything is called through the table. GlBackend's constructor does this first and throws with
 * the missing names otherwise; after that the pointers are called with no further test.
 */
#pragma once
// The OpenGL ES 3.0 subset the GL backend uses, declared here and loaded at run time through
// SDL_GL_GetProcAddress (no link against libGL/libGLESv2). The same entry points exist in a
// desktop GL 3.3 core context; only the shader version line differs.
#include <cstddef>
#include <string>

namespace platform::render::gl {

using GLenum = unsigned int;
using GLuint = unsigned int;
using GLint = int;
using GLsizei = int;
using GLfloat = float;
using GLboolean = unsigned char;
using GLchar = char;
using GLbitfield = unsigned int;
using GLubyte = unsigned char;
using GLsizeiptr = std::ptrdiff_t;
using GLintptr = std::ptrdiff_t;
using GLuint64 = unsigned long long;
using GLsync = struct __GLsync*;

// These values go to the driver as they are, so each must equal the number the GL specification
// gives that name; a wrong digit still compiles and shows up only as a GL error or wrong drawing
// at run time.
inline constexpr GLenum TRIANGLES = 0x0004;
inline constexpr GLenum UNSIGNED_BYTE = 0x1401;
// The index type of the backend's draws. DrawElements takes a byte offset into the bound index
// buffer, so a draw starting at index 6 passes 6 * 2 = 12. Sixteen bits also limit one draw to
// vertices 0 to 65535.
inline constexpr GLenum UNSIGNED_SHORT = 0x1403;
inline constexpr GLenum FLOAT = 0x1406;
inline constexpr GLenum TEXTURE_2D = 0x0DE1;
inline constexpr GLenum RGBA = 0x1908;
inline constexpr GLenum RGBA8 = 0x8058;
// Tried for a kept texture only when the framebuffer reports it as its read format; if TexImage2D
// then leaves an error, makeKeptTexture() starts again with RGBA.
inline constexpr GLenum BGRA = 0x80E1;  // GL_BGRA_EXT in GL ES
inline constexpr GLenum NO_ERROR = 0;
// Answers for the framebuffer bound at the time of the query, so it must be asked before a kept
// draw's own framebuffer is bound.
inline constexpr GLenum IMPLEMENTATION_COLOR_READ_FORMAT = 0x8B9B;
inline constexpr GLenum TEXTURE_MAG_FILTER = 0x2800;
inline constexpr GLenum TEXTURE_MIN_FILTER = 0x2801;
inline constexpr GLenum TEXTURE_WRAP_S = 0x2802;
inline constexpr GLenum TEXTURE_WRAP_T = 0x2803;
// Filters and wraps are GLint because TexParameteri takes its value as one; BlitFramebuffer wants
// its filter as a GLenum, hence the casts at those calls.
inline constexpr GLint NEAREST = 0x2600;
inline constexpr GLint LINEAR = 0x2601;
inline constexpr GLint REPEAT = 0x2901;
inline constexpr GLint CLAMP_TO_EDGE = 0x812F;
inline constexpr GLenum BLEND = 0x0BE2;
inline constexpr GLenum SCISSOR_TEST = 0x0C11;
inline constexpr GLenum DEPTH_TEST = 0x0B71;
inline constexpr GLenum CULL_FACE = 0x0B44;
inline constexpr GLbitfield COLOR_BUFFER_BIT = 0x4000;
inline constexpr GLenum ZERO = 0;
inline constexpr GLenum ONE = 1;
inline constexpr GLenum SRC_COLOR = 0x0300;
inline constexpr GLenum ONE_MINUS_SRC_COLOR = 0x0301;
inline constexpr GLenum SRC_ALPHA = 0x0302;
// With premultiplied colours the normal blend is ONE, ONE_MINUS_SRC_ALPHA: half-transparent red
// (0.5, 0, 0, 0.5) over opaque white gives 0.5 + 1 * 0.5 = 1 for red and 0 + 1 * 0.5 = 0.5 for
// green and blue.
inline constexpr GLenum ONE_MINUS_SRC_ALPHA = 0x0303;
inline constexpr GLenum DST_COLOR = 0x0306;
inline constexpr GLenum ARRAY_BUFFER = 0x8892;
inline constexpr GLenum ELEMENT_ARRAY_BUFFER = 0x8893;
// For buffers filled again for each draw; STATIC_DRAW is for the copies' index list, uploaded once
// in the constructor.
inline constexpr GLenum STREAM_DRAW = 0x88E0;
inline constexpr GLenum STATIC_DRAW = 0x88E4;
inline constexpr GLenum FRAGMENT_SHADER = 0x8B30;
inline constexpr GLenum VERTEX_SHADER = 0x8B31;
inline constexpr GLenum COMPILE_STATUS = 0x8B81;
inline constexpr GLenum LINK_STATUS = 0x8B82;
inline constexpr GLenum INFO_LOG_LENGTH = 0x8B84;
// An argument for ActiveTexture only. The sampler uniform takes the unit's number, 0, not this
// value.
inline constexpr GLenum TEXTURE0 = 0x84C0;
// Row alignment in client memory, for uploads here and for ReadPixels with PACK_ALIGNMENT. Set to
// 1, rows follow each other without padding, as the pixel vectors hold them; at 8, a row of 3 RGBA
// pixels (12 bytes) would be padded to 16.
inline constexpr GLenum UNPACK_ALIGNMENT = 0x0CF5;
inline constexpr GLenum PACK_ALIGNMENT = 0x0D05;
inline constexpr GLenum VERSION = 0x1F02;
inline constexpr GLenum RENDERER = 0x1F01;
inline constexpr GLenum SYNC_GPU_COMMANDS_COMPLETE = 0x9117;
// Makes the wait submit queued commands first; without it a fence still sitting in the queue might
// not be reached before the timeout.
inline constexpr GLbitfield SYNC_FLUSH_COMMANDS_BIT = 0x00000001;
// One of the four results of ClientWaitSync. The backend's wait() goes on to Finish only for
// TIMEOUT_EXPIRED, after a second and longer wait, or WAIT_FAILED.
inline constexpr GLenum ALREADY_SIGNALED = 0x911A;
inline constexpr GLenum TIMEOUT_EXPIRED = 0x911B;
inline constexpr GLenum CONDITION_SATISFIED = 0x911C;
inline constexpr GLenum WAIT_FAILED = 0x911D;
// Binding to this target sets both the read and the draw framebuffer. Blits bind the two
// separately, so they must end with a bind here, or later draws and read-backs would use different
// framebuffers.
inline constexpr GLenum FRAMEBUFFER = 0x8D40;
inline constexpr GLenum COLOR_ATTACHMENT0 = 0x8CE0;
inline constexpr GLenum FRAMEBUFFER_COMPLETE = 0x8CD5;
// Queries the draw binding, which is what must be put back after rendering into a texture.
inline constexpr GLenum FRAMEBUFFER_BINDING = 0x8CA6;
inline constexpr GLenum READ_FRAMEBUFFER = 0x8CA8;
inline constexpr GLenum DRAW_FRAMEBUFFER = 0x8CA9;

// To add a function, add one X line with its return type, its name without "gl" (load() puts that
// in front, so Clear is looked up as glClear) and its parameters. The signature must match GL's
// exactly, because load() casts the address to it and nothing checks the cast.
struct Api {
#define GF_GL_FUNCTIONS(X)                                                                      \
    X(const GLubyte*, GetString, (GLenum name))                                                 \
    X(GLenum, GetError, ())                                                                     \
    X(void, Viewport, (GLint x, GLint y, GLsizei w, GLsizei h))                                 \
    X(void, ClearColor, (GLfloat r, GLfloat g, GLfloat b, GLfloat a))                           \
    X(void, Clear, (GLbitfield mask))                                                           \
    X(void, Enable, (GLenum cap))                                                               \
    X(void, Disable, (GLenum cap))                                                              \
    X(void, BlendFunc, (GLenum s, GLenum d))                                                    \
    X(void, Scissor, (GLint x, GLint y, GLsizei w, GLsizei h))                                  \
    X(void, GenTextures, (GLsizei n, GLuint * out))                                             \
    X(void, DeleteTextures, (GLsizei n, const GLuint* ids))                                     \
    X(void, BindTexture, (GLenum target, GLuint id))                                            \
    X(void, ActiveTexture, (GLenum unit))                                                       \
    X(void, TexImage2D,                                                                         \
      (GLenum t, GLint l, GLint f, GLsizei w, GLsizei h, GLint b, GLenum fm, GLenum ty,         \
       const void* px))                                                                         \
    X(void, TexParameteri, (GLenum t, GLenum p, GLint v))                                       \
    X(void, PixelStorei, (GLenum p, GLint v))                                                   \
    X(void, GetIntegerv, (GLenum p, GLint * out))                                               \
    X(void, GenFramebuffers, (GLsizei n, GLuint * out))                                         \
    X(void, DeleteFramebuffers, (GLsizei n, const GLuint* ids))                                 \
    X(void, BindFramebuffer, (GLenum target, GLuint id))                                        \
    X(void, FramebufferTexture2D, (GLenum t, GLenum a, GLenum tt, GLuint tex, GLint level))     \
    X(GLenum, CheckFramebufferStatus, (GLenum target))                                          \
    X(void, BlitFramebuffer,                                                                    \
      (GLint sx0, GLint sy0, GLint sx1, GLint sy1, GLint dx0, GLint dy0, GLint dx1, GLint dy1,  \
       GLbitfield mask, GLenum filter))                                                         \
    X(void, ReadPixels, (GLint x, GLint y, GLsizei w, GLsizei h, GLenum f, GLenum t, void* px)) \
    X(void, Finish, ())                                                                         \
    X(GLsync, FenceSync, (GLenum condition, GLbitfield flags))                                  \
    X(GLenum, ClientWaitSync, (GLsync sync, GLbitfield flags, GLuint64 timeout))                \
    X(void, DeleteSync, (GLsync sync))                                                          \
    X(GLuint, CreateShader, (GLenum type))                                                      \
    X(void, ShaderSource, (GLuint s, GLsizei n, const GLchar* const* src, const GLint* len))    \
    X(void, CompileShader, (GLuint s))                                                          \
    X(void, GetShaderiv, (GLuint s, GLenum p, GLint * out))                                     \
    X(void, GetShaderInfoLog, (GLuint s, GLsizei n, GLsizei * len, GLchar * log))               \
    X(void, DeleteShader, (GLuint s))                                                           \
    X(GLuint, CreateProgram, ())                                                                \
    X(void, AttachShader, (GLuint p, GLuint s))                                                 \
    X(void, BindAttribLocation, (GLuint p, GLuint i, const GLchar* name))                       \
    X(void, LinkProgram, (GLuint p))                                                            \
    X(void, GetProgramiv, (GLuint p, GLenum q, GLint * out))                                    \
    X(void, GetProgramInfoLog, (GLuint p, GLsizei n, GLsizei * len, GLchar * log))              \
    X(void, UseProgram, (GLuint p))                                                             \
    X(void, DeleteProgram, (GLuint p))                                                          \
    X(GLint, GetUniformLocation, (GLuint p, const GLchar* name))                                \
    X(void, Uniform1i, (GLint l, GLint v))                                                      \
    X(void, Uniform1f, (GLint l, GLfloat v))                                                    \
    X(void, Uniform4f, (GLint l, GLfloat a, GLfloat b, GLfloat c, GLfloat d))                   \
    X(void, UniformMatrix4fv, (GLint l, GLsizei n, GLboolean t, const GLfloat* v))              \
    X(void, GenBuffers, (GLsizei n, GLuint * out))                                              \
    X(void, DeleteBuffers, (GLsizei n, const GLuint* ids))                                      \
    X(void, BindBuffer, (GLenum t, GLuint id))                                                  \
    X(void, BufferData, (GLenum t, GLsizeiptr size, const void* data, GLenum usage))            \
    X(void, GenVertexArrays, (GLsizei n, GLuint * out))                                         \
    X(void, DeleteVertexArrays, (GLsizei n, const GLuint* ids))                                 \
    X(void, BindVertexArray, (GLuint id))                                                       \
    X(void, EnableVertexAttribArray, (GLuint i))                                                \
    X(void, VertexAttribPointer,                                                                \
      (GLuint i, GLint n, GLenum t, GLboolean norm, GLsizei stride, const void* offset))        \
    X(void, DrawElements, (GLenum mode, GLsizei n, GLenum type, const void* offset))

// X(void, Clear, (GLbitfield mask)) becomes void(*Clear)(GLbitfield mask) = nullptr; so
// api.Clear(...) calls the driver directly. GF_GL_FUNCTIONS itself stays defined, since load()
// expands it again in another file.
#define GF_GL_DECLARE(ret, name, args) ret(*name) args = nullptr;
    GF_GL_FUNCTIONS(GF_GL_DECLARE)
#undef GF_GL_DECLARE

    // Loads every entry point of the current context; the names of missing ones go to `missing`.
    bool load(std::string& missing);
};

}  // namespace platform::render::gl
