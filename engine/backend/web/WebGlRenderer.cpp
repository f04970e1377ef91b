/*
 * Draws the engine's triangle batches with WebGL 2 through the OpenGL ES 3 calls. One program, one
 * vertex array with its two buffers and one white texel serve all batches. A batch first has its
 * texture brought up to date by upload, then its vertices and indices are streamed and drawn. The
 * GL name of a texture lives in a GlTexture that the engine's Texture owns, so it goes when that
 * Texture drops it. The GL context must be current from the constructor to the destructor, and
 * restoreContext rebuilds the shared objects after a loss.
 */
#include "engine/backend/web/WebGlRenderer.h"

#include <GLES3/gl3.h>

#include <cstddef>
#include <utility>

#include "engine/base/Log.h"

namespace eng {

namespace {

// Owns one GL texture name and deletes it on destruction. The byte count is width times height
// times 4, so a picture of 100 by 50 counts 20000.
class GlTexture : public DeviceTexture {
public:
    GlTexture(GLuint id, std::size_t bytes) : id(id), bytes(bytes) {}
    ~GlTexture() override { glDeleteTextures(1, &id); }
    std::size_t getBytes() const override { return bytes; }
    GLuint id;
    std::size_t bytes;
};

// Points in output pixels, origin top-left, as the engine's batches give them.
const char* kVertexShader =
    "#version 300 es\n"
    "layout(location=0) in vec2 p; layout(location=1) in vec4 c; layout(location=2) in vec2 t;\n"
    "uniform vec2 size; out vec4 vc; out vec2 vt;\n"
    "void main() { gl_Position = vec4(p.x / size.x * 2.0 - 1.0, 1.0 - p.y / size.y * 2.0, 0.0, 1.0);"
    " vc = c; vt = t; }\n";
// A texel is multiplied by the vertex colour, so the white texel leaves an untextured triangle in
// its plain colour.
const char* kFragmentShader =
    "#version 300 es\nprecision mediump float;\n"
    "in vec4 vc; in vec2 vt; uniform sampler2D tex; out vec4 o;\n"
    "void main() { o = texture(tex, vt) * vc; }\n";

// A failure is logged and the shader's name is returned all the same. The message is cut to what
// fits the 512-byte buffer.
GLuint compile(GLenum type, const char* source) {
    GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char buf[512] = {};
        glGetShaderInfoLog(s, sizeof buf, nullptr, buf);
        log("WebGlRenderer: shader does not compile: %s", buf);
    }
    return s;
}

}  // namespace

WebGlRenderer::WebGlRenderer(int pixelsWide, int pixelsHigh) : w_(pixelsWide), h_(pixelsHigh) {
    createDeviceObjects();
    // The GPU holds the pixels: a page's memory is tight, and a picture can be decoded again. What a
    // file cannot give again (a sheet's band) is kept for a context the page may lose.
    setReleasePixelsAfterUpload(true);
    Texture::setKeepsWritesAfterRelease(true);
}

void WebGlRenderer::restoreContext() {
    // The old names died with the context; the pictures' copies are dropped by their cache.
    createDeviceObjects();
    invalidateOutput();
}

// Runs at construction and again for a restored context. State that is set once and then relied on
// belongs here, or it would be missing after a restore.
void WebGlRenderer::createDeviceObjects() {
    program_ = glCreateProgram();
    const GLuint vs = compile(GL_VERTEX_SHADER, kVertexShader), fs = compile(GL_FRAGMENT_SHADER, kFragmentShader);
    glAttachShader(program_, vs);
    glAttachShader(program_, fs);
    glLinkProgram(program_);
    // The shaders are attached, so this only marks them: GL frees them together with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    glUseProgram(program_);
    sizeUniform_ = glGetUniformLocation(program_, "size");
    glGenVertexArrays(1, &vao_);
    // Bound before the buffers and attributes, because it records the index buffer and, for each
    // attribute, the vertex buffer bound at that time. Drawing then needs only this one bind.
    glBindVertexArray(vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ibo_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glEnableVertexAttribArray(2);
    // Locations 0, 1 and 2 are the p, c and t of the vertex shader. The colour's four bytes are
    // normalised, so 255 arrives as 1.0.
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, x)));
    glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, color)));
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, u)));
    // Untextured triangles sample one white texel.
    const unsigned char white[4] = {255, 255, 255, 255};
    glGenTextures(1, &white_);
    // No filter is set: at 1 by 1 a single level is already a complete mipmap chain, which the
    // default filter needs.
    glBindTexture(GL_TEXTURE_2D, white_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glEnable(GL_BLEND);
}

WebGlRenderer::~WebGlRenderer() {
    glDeleteTextures(1, &white_);
    glDeleteBuffers(1, &vbo_);
    glDeleteBuffers(1, &ibo_);
    glDeleteVertexArrays(1, &vao_);
    glDeleteProgram(program_);
}

// Only the numbers change here. The viewport follows at the next deviceClear, and the shader's
// size at the next draw.
void WebGlRenderer::resize(int pixelsWide, int pixelsHigh) {
    w_ = pixelsWide;
    h_ = pixelsHigh;
}

void WebGlRenderer::deviceClear(Color4B c) {
    glViewport(0, 0, w_, h_);
    // glClear obeys the scissor, so a clip left from the last frame would keep part of the
    // picture. After a clear no clip is set.
    glDisable(GL_SCISSOR_TEST);
    glClearColor(c.r / 255.f, c.g / 255.f, c.b / 255.f, c.a / 255.f);
    glClear(GL_COLOR_BUFFER_BIT);
}

void WebGlRenderer::deviceSetClip(const PixelRect* r) {
    if (!r) {
        glDisable(GL_SCISSOR_TEST);
        return;
    }
    glEnable(GL_SCISSOR_TEST);
    // With h_ 600, a clip at y 100 of height 50 starts at row 600 - 150 = 450 from the bottom.
    glScissor(r->x, h_ - (r->y + r->h), r->w, r->h);  // GL counts rows from the bottom
}

// Returns the GL name to draw with, or 0 when there is nothing to upload. A texture without a GL
// copy gets its whole image sent; one that has a copy gets only its patches and its dirty
// rectangle.
unsigned WebGlRenderer::upload(Texture* texture) {
    // The cast also gives null for a device copy of another kind, which then counts as not
    // uploaded.
    auto* device = dynamic_cast<GlTexture*>(texture->getDeviceTexture());
    if (!device) {
        if (!texture->hasPixels()) {
            log("Renderer: texture \"%s\" has no pixels left to upload", texture->getName().c_str());
            return 0;
        }
        const Image& image = texture->getImage();
        GLuint id = 0;
        glGenTextures(1, &id);
        glBindTexture(GL_TEXTURE_2D, id);
        // The default minifying filter expects mipmaps. With only level 0 uploaded, the texture
        // would be incomplete and sample as black.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     image.pixels.data());
        // The whole image has just gone up, so the pending rectangle is taken and dropped;
        // otherwise the check further down would send it again.
        texture->takeDirtyRect();
        auto owned = std::make_unique<GlTexture>(id, static_cast<std::size_t>(image.width) * image.height * 4);
        device = owned.get();
        texture->setDeviceTexture(std::move(owned));
        texture->takePatches();
    } else if (texture->hasPatches()) {
        glBindTexture(GL_TEXTURE_2D, device->id);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        for (const Texture::Patch& p : texture->takePatches())
            glTexSubImage2D(GL_TEXTURE_2D, 0, p.x, p.y, p.pixels.width, p.pixels.height, GL_RGBA, GL_UNSIGNED_BYTE,
                            p.pixels.pixels.data());
    }
    if (texture->hasDirtyRect() && texture->hasPixels()) {
        const PixelRect d = texture->takeDirtyRect();
        const Image& image = texture->getImage();
        glBindTexture(GL_TEXTURE_2D, device->id);
        // The rectangle is read straight out of the full image, and the row length tells GL how
        // far apart its rows lie. In an image 100 wide, a rectangle at (10, 2) starts at byte (2 *
        // 100 + 10) * 4 = 840. It goes back to 0 afterwards, as uploads of other widths would be
        // read skewed.
        glPixelStorei(GL_UNPACK_ROW_LENGTH, image.width);
        glTexSubImage2D(GL_TEXTURE_2D, 0, d.x, d.y, d.w, d.h, GL_RGBA, GL_UNSIGNED_BYTE,
                        &image.pixels[(static_cast<std::size_t>(d.y) * image.width + d.x) * 4]);
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    }
    // This comes last because both the full upload and the dirty rectangle read the image.
    if (isReleasingPixelsAfterUpload() && texture->isPixelsReleasable() && texture->hasPixels()) texture->releasePixels();
    return device->id;
}

void WebGlRenderer::deviceDrawGeometry(Texture* texture, BlendMode mode, const Vertex* vertices, int vertexCount,
                                       const int* indices, int indexCount) {
    const GLuint id = texture ? upload(texture) : white_;
    // A texture that could not be uploaded skips the whole batch.
    if (!id) return;
    glUseProgram(program_);
    // Sent with each draw, since resize only stores the size. At 800 by 600 the point (400, 150)
    // lands at x 0 and y 0.5 in clip space.
    glUniform2f(sizeUniform_, float(w_), float(h_));
    glBindVertexArray(vao_);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, id);
    // SDL's BLEND, ADD and MUL, colour and alpha alike, so both backends mix the same way.
    // An opaque draw replaces what lies beneath: the same pixels as a blend with alpha 1, less work.
    if (mode == BlendMode::Replace)
        glDisable(GL_BLEND);
    else
        glEnable(GL_BLEND);
    // Normal mixes by source alpha: 1.0 at alpha 0.25 over 0.4 gives 0.25 + 0.3 = 0.55. Additive
    // adds without dimming what lies beneath: 0.5 at alpha 0.5 over 0.6 gives 0.85. Lighten
    // multiplies by the colour beneath: 0.5 at alpha 1 over 0.8 gives 0.4. The last two leave the
    // target's alpha as it was.
    switch (mode) {
        case BlendMode::Replace: break;
        case BlendMode::Normal:
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            break;
        case BlendMode::Additive: glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE); break;
        case BlendMode::Lighten: glBlendFuncSeparate(GL_DST_COLOR, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE); break;
    }
    // The vertex array does not record this binding, so the call relies on vbo_ still being bound
    // since createDeviceObjects.
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertexCount * sizeof(Vertex)), vertices, GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indexCount * sizeof(int)), indices, GL_STREAM_DRAW);
    // The null pointer means offset 0 in the bound index buffer. The int indices are read as
    // unsigned, so they must not be negative.
    glDrawElements(GL_TRIANGLES, indexCount, GL_UNSIGNED_INT, nullptr);
}

}  // namespace eng
