// The OpenGL 3.3 / OpenGL ES 3.0 backend. A frame: the shadow map from the light, the scene
// into a multisampled target (opaque meshes, the sky behind them, lines, world text, glass back
// to front, particles), a resolve into a plain target, the screen UI over it, and a copy to the
// window. The resolved target is what screenshots read. Screen meshes need a depth buffer and
// smooth edges: the screen UI under them goes into the multisampled target with them, before
// the resolve, and only the UI over them is drawn after it.
#include "platform/render/gl.h"

#include <unordered_map>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/log.h"
#include "platform/render/font.h"
#include "platform/render/frame_builder.h"
#include "platform/render/gl_program.h"
#include "platform/render/render_backend.h"

namespace engine::render::detail {
namespace {

// The interleaved layout of a mesh's vertex buffer. Prepare describes these fields to attributes
// 0, 1 and 2, so a change here needs a matching one there.
struct MeshVertex {
    Vector3 position;
    Vector3 normal;
    Vector2 uv;
};

const float kCorners[] = {-1, -1, 1, -1, -1, 1, 1, 1};  // a triangle strip over -1..1

Vector3 Rgb(Color c) { return {c.r, c.g, c.b}; }
// Raises each channel to 2.2, an approximation of the step from sRGB to linear light: 0.5 becomes
// about 0.22. Alpha is dropped.
Vector3 Linear(Color c) { return glm::pow(Rgb(c), Vector3(2.2f)); }

// Points float attributes `first`.. at consecutive vec4s (or vec3s) of an instance record.
void InstanceAttributes(GLuint first, const std::initializer_list<int>& sizes, GLsizei stride, std::size_t base) {
    // The caller must have bound the target vertex array and the instance buffer, because
    // glVertexAttribPointer records the buffer bound at that moment. Sizes of 3, 3, 3 and 4 give
    // offsets of 0, 12, 24 and 36 bytes from the base.
    std::size_t offset = base;
    GLuint location = first;
    for (int size : sizes) {
        glEnableVertexAttribArray(location);
        glVertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offset));
        // A divisor of 1 advances the attribute once per instance instead of once per vertex.
        glVertexAttribDivisor(location, 1);
        offset += sizeof(float) * size;
        ++location;
    }
}

// Owns the GL objects and draws whole FrameData records with them. Init must succeed before Draw,
// and every call, including destruction, needs the same context current. Passes share GL state
// such as the depth mask, blending and bound framebuffer, so their order in Draw matters.
class GlBackend final : public RenderBackend {
public:
    ~GlBackend() override;
    /// "" when ready, else what failed.
    std::string Init();
    int Draw(const FrameData& frame, int& shadowCalls) override;
    bool ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) override;

private:
    // The GPU copy of one mesh. The weak pointer lets the mesh die while its copy is cached, and
    // ReleaseDeadMeshes then removes the buffers. The version tells Prepare whether the uploaded
    // data is still current.
    struct GpuMesh {
        std::weak_ptr<const Mesh> owner;
        std::uint64_t version = 0;
        GLuint vao = 0, vertices = 0, indices = 0;
        GLsizei count = 0;
    };
    GpuMesh& Prepare(const std::shared_ptr<const Mesh>& mesh);
    void ReleaseDeadMeshes();
    void ResizeTargets(int width, int height);
    void UploadInstances(const FrameData& frame);
    void DrawBatch(const MeshBatch& batch);
    void ShadowPass(const FrameData& frame);
    void SetSceneUniforms(GlProgram& program, const FrameData& frame);
    void OpaquePass(const FrameData& frame);
    void SkyPass(const FrameData& frame);
    void LinePass(const FrameData& frame);
    void DebugLinePass(const FrameData& frame);
    void SpritePass(const FrameData& frame, const std::vector<SpriteInstance>& sprites, bool additive);
    void GlassPass(const FrameData& frame);
    void ScreenPass(const FrameData& frame);
    void UploadScreenQuads(const FrameData& frame);
    void DrawScreenQuads(const FrameData& frame, std::size_t first, std::size_t count);
    void ScreenMeshPass(const FrameData& frame);
    void OverlayPass(const FrameData& frame);
    void Present(const FrameData& frame);

    bool es_ = false;
    // Draw calls made so far in the current frame; Draw resets it and the passes add to it.
    int calls_ = 0;
    int samples_ = 0;
    // The size the scene and resolve targets were last allocated for, which ReadPixels also
    // reports.
    int width_ = 0, height_ = 0;
    bool hasFrame_ = false;
    bool errorReported_ = false;  // once per run is enough to diagnose a driver
    GlProgram lit_, shadow_, sky_, line_, sprite_, screen_;
    GLuint corners_ = 0, skyVao_ = 0;
    GLuint instances_ = 0;
    // Counted in instance records, not bytes, from the start of the buffer that UploadInstances
    // filled.
    std::size_t instanceCursor_ = 0;
    GLuint lineVao_ = 0, lineBuffer_ = 0;
    GLuint spriteVao_ = 0, spriteBuffer_ = 0;
    GLuint screenVao_ = 0, screenBuffer_ = 0;
    GLuint shadowFbo_ = 0, shadowMap_ = 0;
    GLuint sceneFbo_ = 0, sceneColor_ = 0, sceneDepth_ = 0;
    GLuint resolveFbo_ = 0, resolveColor_ = 0;
    GLuint atlas_ = 0;
    std::unordered_map<std::uint64_t, GpuMesh> meshes_;
};

// Also runs after an Init that stopped halfway. Names not yet generated are 0, which the glDelete
// calls ignore.
GlBackend::~GlBackend() {
    for (auto& [id, m] : meshes_) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vertices);
        glDeleteBuffers(1, &m.indices);
    }
    const GLuint buffers[] = {corners_, instances_, lineBuffer_, spriteBuffer_, screenBuffer_};
    glDeleteBuffers(5, buffers);
    const GLuint arrays[] = {skyVao_, lineVao_, spriteVao_, screenVao_};
    glDeleteVertexArrays(4, arrays);
    const GLuint textures[] = {shadowMap_, resolveColor_, atlas_};
    glDeleteTextures(3, textures);
    const GLuint renderbuffers[] = {sceneColor_, sceneDepth_};
    glDeleteRenderbuffers(2, renderbuffers);
    const GLuint framebuffers[] = {shadowFbo_, sceneFbo_, resolveFbo_};
    glDeleteFramebuffers(3, framebuffers);
}

std::string GlBackend::Init() {
    es_ = !gl::IsDesktop();
    const int version = gl::Version();
    // Versions are compared as tens, so 3.3 is 33, and a desktop context of 32 fails with a
    // message naming 3.2.
    if (version < (es_ ? 30 : 33))
        return "the context is OpenGL " + std::string(es_ ? "ES " : "") + std::to_string(version / 10) + "." +
               std::to_string(version % 10) + ", and 3.3 (or ES 3.0) is needed";
    for (auto [program, source] : {std::pair{&lit_, &shaders::kLit}, {&shadow_, &shaders::kShadow},
                                   {&sky_, &shaders::kSky}, {&line_, &shaders::kLine},
                                   {&sprite_, &shaders::kSprite}, {&screen_, &shaders::kScreen}}) {
        if (std::string error = program->Build(*source, es_); !error.empty()) return error;
    }
    glGetIntegerv(GL_MAX_SAMPLES, &samples_);
    // Uses up to 4 samples per pixel, or fewer where the driver's limit is lower.
    samples_ = std::min(samples_, 4);

    glGenBuffers(1, &corners_);
    glBindBuffer(GL_ARRAY_BUFFER, corners_);
    glBufferData(GL_ARRAY_BUFFER, sizeof kCorners, kCorners, GL_STATIC_DRAW);
    // Leaves the new vertex array bound on return, so that the instance attributes set up after
    // each call are recorded in it beside the corners at location 0.
    const auto cornerArray = [this](GLuint& vao) {
        glGenVertexArrays(1, &vao);
        glBindVertexArray(vao);
        glBindBuffer(GL_ARRAY_BUFFER, corners_);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    };
    cornerArray(skyVao_);
    cornerArray(spriteVao_);
    glGenBuffers(1, &spriteBuffer_);
    glBindBuffer(GL_ARRAY_BUFFER, spriteBuffer_);
    // One size per field of SpriteInstance, in declaration order: three vec3s, then four vec4s.
    // The vertex array remembers the buffer, so SpritePass can refill it without describing it
    // again.
    InstanceAttributes(1, {3, 3, 3, 4, 4, 4, 4}, sizeof(SpriteInstance), 0);
    cornerArray(screenVao_);
    glGenBuffers(1, &screenBuffer_);
    glBindBuffer(GL_ARRAY_BUFFER, screenBuffer_);
    InstanceAttributes(1, {4, 4, 4, 4, 4, 4}, sizeof(ScreenInstance), 0);

    glGenVertexArrays(1, &lineVao_);
    glBindVertexArray(lineVao_);
    glGenBuffers(1, &lineBuffer_);
    glBindBuffer(GL_ARRAY_BUFFER, lineBuffer_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(LineVertex), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(LineVertex),
                          reinterpret_cast<const void*>(offsetof(LineVertex, color)));
    glBindVertexArray(0);
    glGenBuffers(1, &instances_);

    glGenTextures(1, &shadowMap_);
    glBindTexture(GL_TEXTURE_2D, shadowMap_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kShadowMapSize, kShadowMapSize, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // With comparison on, a lookup returns the result of a depth test, and linear filtering blends
    // neighbouring results into a softer edge. OpenGL ES 3.0 also needs this mode to filter a
    // depth texture linearly.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &shadowFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowMap_, 0);
    const GLenum none = GL_NONE;
    // The target has depth only. Turning off the draw and read buffers is needed for desktop
    // OpenGL 3.3 to accept a framebuffer without a colour attachment.
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) return "the shadow map target is incomplete";
    glBindFramebuffer(GL_FRAMEBUFFER, 0);

    const Font& font = Font::Default();
    glGenTextures(1, &atlas_);
    glBindTexture(GL_TEXTURE_2D, atlas_);
    // The atlas has one byte per pixel, so its rows need not be multiples of the default alignment
    // of 4 bytes.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const std::uint8_t blank = 0;
    // Without a loaded font a single zero texel stands in, so the shaders still have a complete
    // texture to sample. Glyph coordinates in a frame must refer to this atlas, the default
    // font's.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, font.Loaded() ? font.AtlasWidth() : 1, font.Loaded() ? font.AtlasHeight() : 1,
                 0, GL_RED, GL_UNSIGNED_BYTE, font.Loaded() ? font.Atlas().data() : &blank);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    if (const GLenum error = glGetError(); error != GL_NO_ERROR) return "GL error " + std::to_string(error) + " at start";
    return {};
}

// Finds or creates the GPU copy of a mesh and uploads its data again only when the version has
// changed. The vertex array and attributes are set up once, and later uploads refill the same
// buffers. The reference stays valid as the map grows, until its entry is erased.
GlBackend::GpuMesh& GlBackend::Prepare(const std::shared_ptr<const Mesh>& mesh) {
    GpuMesh& gpu = meshes_[mesh->Id()];
    if (gpu.vao != 0 && gpu.version == mesh->Version()) return gpu;
    if (gpu.vao == 0) {
        glGenVertexArrays(1, &gpu.vao);
        glGenBuffers(1, &gpu.vertices);
        glGenBuffers(1, &gpu.indices);
        glBindVertexArray(gpu.vao);
        glBindBuffer(GL_ARRAY_BUFFER, gpu.vertices);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                              reinterpret_cast<const void*>(offsetof(MeshVertex, normal)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                              reinterpret_cast<const void*>(offsetof(MeshVertex, uv)));
        // The element buffer binding is part of the vertex array's state, so binding the array
        // later brings the indices back with it.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indices);
    }
    const MeshData& data = mesh->Data();
    std::vector<MeshVertex> vertices(data.positions.size());
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        // Missing normals become straight up and missing texture coordinates zero, so a mesh with
        // positions and indices alone can still be drawn.
        vertices[i] = {data.positions[i], i < data.normals.size() ? data.normals[i] : Vector3(0, 1, 0),
                       i < data.uvs.size() ? data.uvs[i] : Vector2(0)};
    }
    // A mesh Set again after its first upload is a dynamic one.
    const GLenum usage = gpu.version == 0 ? GL_STATIC_DRAW : GL_DYNAMIC_DRAW;
    glBindVertexArray(gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vertices);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(MeshVertex)), vertices.data(), usage);
    // Goes to this mesh's index buffer because its vertex array was bound above; with another
    // array bound, that array's indices would be overwritten.
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint32_t)),
                 data.indices.data(), usage);
    gpu.owner = mesh;
    gpu.version = mesh->Version();
    gpu.count = static_cast<GLsizei>(data.indices.size());
    return gpu;
}

void GlBackend::ReleaseDeadMeshes() {
    // Checks every cached mesh after the frame is drawn. A mesh still held by the frame's batches
    // has not expired, so its buffers last at least as long as those batches.
    std::erase_if(meshes_, [](const auto& entry) {
        const GpuMesh& m = entry.second;
        if (!m.owner.expired()) return false;
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vertices);
        glDeleteBuffers(1, &m.indices);
        return true;
    });
}

void GlBackend::ResizeTargets(int width, int height) {
    if (width == width_ && height == height_) return;
    width_ = width;
    height_ = height;
    // The objects are generated once, on the first frame. Later size changes only give them new
    // storage under the same names.
    if (!sceneFbo_) {
        glGenFramebuffers(1, &sceneFbo_);
        glGenRenderbuffers(1, &sceneColor_);
        glGenRenderbuffers(1, &sceneDepth_);
        glGenFramebuffers(1, &resolveFbo_);
        glGenTextures(1, &resolveColor_);
    }
    glBindRenderbuffer(GL_RENDERBUFFER, sceneColor_);
    // Colour and depth must have the same sample count for the framebuffer to be complete. The
    // colour format also matches the resolve texture's, which OpenGL ES requires when resolving a
    // multisampled target.
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_RGBA8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, sceneDepth_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_DEPTH_COMPONENT24, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, sceneColor_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, sceneDepth_);
    glBindTexture(GL_TEXTURE_2D, resolveColor_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, resolveFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, resolveColor_, 0);
}

void GlBackend::UploadInstances(const FrameData& frame) {
    std::size_t total = 0;
    for (const auto* list : {&frame.shadowCasters, &frame.opaque, &frame.glass, &frame.screenMeshes}) {
        for (const MeshBatch& b : *list) total += b.instances.size();
    }
    glBindBuffer(GL_ARRAY_BUFFER, instances_);
    // Passing no data gives the buffer fresh storage, so the driver need not wait for the last
    // frame's draws to finish reading the old one. The size is at least one record, so the buffer
    // is never empty.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(std::max<std::size_t>(total, 1) * sizeof(MeshInstance)),
                 nullptr, GL_STREAM_DRAW);
    std::size_t cursor = 0;
    // This order must match the passes in Draw: shadow casters, opaque, glass, then screen meshes.
    // Batches of 3, 2 and 5 instances start at records 0, 3 and 5.
    for (const auto* list : {&frame.shadowCasters, &frame.opaque, &frame.glass, &frame.screenMeshes}) {
        for (const MeshBatch& b : *list) {
            glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(cursor * sizeof(MeshInstance)),
                            static_cast<GLsizeiptr>(b.instances.size() * sizeof(MeshInstance)), b.instances.data());
            cursor += b.instances.size();
        }
    }
    instanceCursor_ = 0;
}

// Batches are drawn in the order UploadInstances laid them out, so a cursor finds their records.
void GlBackend::DrawBatch(const MeshBatch& batch) {
    const GpuMesh& gpu = Prepare(batch.mesh);
    glBindVertexArray(gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, instances_);
    // The same mesh can be drawn from several lists, so its instance attributes are pointed at the
    // current batch each time. The byte offset selects the first record, as OpenGL ES 3.0 has no
    // draw call with a base instance. Locations 3 to 6 take the model matrix's columns, and 7 to 9
    // colour, emission and morph.
    InstanceAttributes(3, {4, 4, 4, 4, 4, 4, 4}, sizeof(MeshInstance), instanceCursor_ * sizeof(MeshInstance));
    glDrawElementsInstanced(GL_TRIANGLES, gpu.count, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(batch.instances.size()));
    // Each uploaded batch must be drawn exactly once, or the ones after it would read the wrong
    // records.
    instanceCursor_ += batch.instances.size();
    ++calls_;
}

void GlBackend::ShadowPass(const FrameData& frame) {
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glViewport(0, 0, kShadowMapSize, kShadowMapSize);
    // glClear obeys the depth mask, so writing has to be on before the map is cleared.
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    if (frame.shadowCasters.empty()) return;
    // Draws both sides of each triangle, so that open or thin meshes cast a shadow whichever side
    // faces the light.
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes the stored depths slightly away from the light, so that rounding does not make lit
    // surfaces shadow themselves. It is turned off again below, so that other passes keep their
    // true depths.
    glPolygonOffset(1.5f, 3.0f);
    shadow_.Use();
    shadow_.Set("uShadowViewProjection", frame.light.shadowViewProjection);
    for (const MeshBatch& batch : frame.shadowCasters) DrawBatch(batch);
    glDisable(GL_POLYGON_OFFSET_FILL);
}

void GlBackend::SetSceneUniforms(GlProgram& p, const FrameData& frame) {
    // The program stays in use on return, so callers can go on to set their own uniforms and draw.
    p.Use();
    p.Set("uScreen", frame.screen);
    p.Set("uViewProjection", frame.view.projection * frame.view.view);
}

void GlBackend::OpaquePass(const FrameData& frame) {
    const LightSetup& light = frame.light;
    SetSceneUniforms(lit_, frame);
    lit_.Set("uEye", frame.view.eye);
    lit_.Set("uLightDirection", light.direction);
    lit_.Set("uLightColor", Linear(light.color) * light.intensity);
    lit_.Set("uAmbientSky", light.ambientSky);
    lit_.Set("uAmbientGround", light.ambientGround);
    // Without casters the strength is set to 0, whatever the light asks for.
    lit_.Set("uShadowStrength", frame.shadowCasters.empty() ? 0.0f : light.shadowStrength);
    lit_.Set("uShadowViewProjection", light.shadowViewProjection);
    lit_.Set("uShadowTexelWorld", light.shadowTexelWorld);
    lit_.Set("uShadowMap", 1);
    // The fog takes the horizon's colour, so distant meshes fade towards the sky behind them.
    lit_.Set("uFogColor", Linear(frame.view.skyHorizon));
    lit_.Set("uFog", Vector2(frame.view.fogStart, frame.view.fogEnd));
    // Uniforms keep their values between frames, and GlassPass sets this one to 1, so it has to be
    // reset here.
    lit_.Set("uGlass", 0.0f);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowMap_);
    // The shadow map stays on unit 1 while unit 0 becomes active again, because later passes bind
    // the atlas to whichever unit is active.
    glActiveTexture(GL_TEXTURE0);
    glEnable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    for (const MeshBatch& batch : frame.opaque) DrawBatch(batch);
}

void GlBackend::SkyPass(const FrameData& frame) {
    sky_.Use();
    sky_.Set("uScreen", frame.screen);
    sky_.Set("uTop", frame.view.skyTop);
    sky_.Set("uHorizon", frame.view.skyHorizon);
    // Depth writing stays off for the rest of the scene until Draw turns it on again. Lines, text,
    // glass and particles are still hidden by opaque meshes but do not hide each other through the
    // depth buffer.
    glDepthMask(GL_FALSE);
    // Culling also stays off for the lines and sprites that follow, so their quads show whichever
    // way they are wound.
    glDisable(GL_CULL_FACE);
    glBindVertexArray(skyVao_);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    ++calls_;
}

void GlBackend::LinePass(const FrameData& frame) {
    if (frame.lines.empty()) return;
    SetSceneUniforms(line_, frame);
    glBindVertexArray(lineVao_);
    glBindBuffer(GL_ARRAY_BUFFER, lineBuffer_);
    // The buffer is shared with DebugLinePass, so each of the two passes uploads its own vertices
    // just before it draws.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(frame.lines.size() * sizeof(LineVertex)), frame.lines.data(),
                 GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(frame.lines.size()));
    ++calls_;
}

// Over everything of the scene, so a box inside a wall still shows; the screen UI draws on top.
void GlBackend::DebugLinePass(const FrameData& frame) {
    if (frame.debugLines.empty()) return;
    SetSceneUniforms(line_, frame);
    // The depth test is off only for this draw and is turned back on for whatever follows.
    glDisable(GL_DEPTH_TEST);
    glBindVertexArray(lineVao_);
    glBindBuffer(GL_ARRAY_BUFFER, lineBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(frame.debugLines.size() * sizeof(LineVertex)),
                 frame.debugLines.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(frame.debugLines.size()));
    glEnable(GL_DEPTH_TEST);
    ++calls_;
}

void GlBackend::SpritePass(const FrameData& frame, const std::vector<SpriteInstance>& sprites, bool additive) {
    if (sprites.empty()) return;
    SetSceneUniforms(sprite_, frame);
    sprite_.Set("uAtlas", 0);
    glBindTexture(GL_TEXTURE_2D, atlas_);
    // Adds the colour, weighted by its alpha, to what is there and leaves the target's alpha
    // unchanged. The usual blending is put back at the end, since the screen UI depends on it.
    if (additive) glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
    glBindVertexArray(spriteVao_);
    glBindBuffer(GL_ARRAY_BUFFER, spriteBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(sprites.size() * sizeof(SpriteInstance)), sprites.data(),
                 GL_STREAM_DRAW);
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(sprites.size()));
    ++calls_;
    if (additive) glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

void GlBackend::GlassPass(const FrameData& frame) {
    if (frame.glass.empty()) return;
    // Uses the camera, light, shadow and fog uniforms that OpaquePass set on this program earlier
    // in the frame, so it must run after that pass and before ScreenMeshPass replaces them.
    lit_.Use();
    lit_.Set("uGlass", 1.0f);
    // Back faces are culled so that a closed piece of glass blends its near side only.
    glEnable(GL_CULL_FACE);
    for (const MeshBatch& batch : frame.glass) DrawBatch(batch);
    glDisable(GL_CULL_FACE);
}

void GlBackend::UploadScreenQuads(const FrameData& frame) {
    // Uploaded once for both parts of the screen UI; DrawScreenQuads then picks a range from the
    // same buffer.
    glBindBuffer(GL_ARRAY_BUFFER, screenBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(frame.screen2d.size() * sizeof(ScreenInstance)),
                 frame.screen2d.data(), GL_STREAM_DRAW);
}

// Into the framebuffer bound now; the records were uploaded by UploadScreenQuads.
void GlBackend::DrawScreenQuads(const FrameData& frame, std::size_t first, std::size_t count) {
    if (count == 0) return;
    // Without a depth test the quads cover each other in the order they were submitted.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    screen_.Use();
    screen_.Set("uScreen", frame.screen);
    screen_.Set("uAtlas", 0);
    glBindTexture(GL_TEXTURE_2D, atlas_);
    glBindVertexArray(screenVao_);
    glBindBuffer(GL_ARRAY_BUFFER, screenBuffer_);
    // Moves the attributes to the first quad of the range, again in place of a base instance. A
    // record holds 24 floats, so a range starting at quad 7 begins at byte 7 * 96 = 672.
    InstanceAttributes(1, {4, 4, 4, 4, 4, 4}, sizeof(ScreenInstance), first * sizeof(ScreenInstance));
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(count));
    ++calls_;
}

// Lit from the upper left front, without shadows or fog, seen straight on through an
// orthographic view of the screen in pixels (y up).
void GlBackend::ScreenMeshPass(const FrameData& frame) {
    // Leaves depth on both sides of the screen plane for turned or deep models: a 540 by 960
    // screen gets -3840 to 3840.
    const float depth = 4 * std::max(frame.screen.x, frame.screen.y);
    lit_.Use();
    lit_.Set("uScreen", frame.screen);
    lit_.Set("uViewProjection", glm::orthoLH_NO(0.0f, frame.screen.x, 0.0f, frame.screen.y, -depth, depth));
    // The eye is put far behind the middle of the screen, so that directions to it are nearly the
    // same for every mesh, as suits an orthographic view.
    lit_.Set("uEye", Vector3(0.5f * frame.screen.x, 0.5f * frame.screen.y, -100 * depth));
    lit_.Set("uLightDirection", glm::normalize(Vector3(0.45f, -0.6f, 0.65f)));
    lit_.Set("uLightColor", Linear(Color::Hex(0xfff4e0)) * 1.05f);
    lit_.Set("uAmbientSky", Color::Hex(0xdfe9f7));
    lit_.Set("uAmbientGround", Color::Hex(0x9a8f86));
    lit_.Set("uShadowStrength", 0.0f);
    // The fog starts so far away that no mesh reaches it.
    lit_.Set("uFog", Vector2(1e30f, 2e30f));
    lit_.Set("uGlass", 0.0f);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    // The scene's depths come from another projection and would hide these meshes at random, so
    // they are cleared first. The colours stay, which keeps the scene and the UI below visible.
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    for (const MeshBatch& batch : frame.screenMeshes) DrawBatch(batch);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
}

void GlBackend::ScreenPass(const FrameData& frame) {
    // With 10 quads and a split at 7, the first 7 go into the multisampled target under the meshes
    // and the last 3 are drawn after the resolve. Without screen meshes all of them are drawn
    // after it.
    const std::size_t under = frame.screenMeshes.empty() ? 0 : frame.screen2dUnderMeshes;
    UploadScreenQuads(frame);
    if (!frame.screenMeshes.empty()) {
        DrawScreenQuads(frame, 0, under);
        ScreenMeshPass(frame);
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, sceneFbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFbo_);
    // Averages the samples into the plain texture. Source and destination rectangles are equal
    // because a multisampled blit cannot scale.
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, resolveFbo_);
    glViewport(0, 0, width_, height_);
    DrawScreenQuads(frame, under, frame.screen2d.size() - under);
}

// Debug tools draw over the finished frame and restore the GL state they change.
void GlBackend::OverlayPass(const FrameData& frame) {
    if (!frame.overlay) return;
    // Drawn into the resolved target rather than the window, so the overlay appears in screenshots
    // too.
    glBindFramebuffer(GL_FRAMEBUFFER, resolveFbo_);
    glViewport(0, 0, width_, height_);
    frame.overlay();
}

void GlBackend::Present(const FrameData& frame) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, resolveFbo_);
    // Framebuffer 0 is the window's own. The copy has the frame's size on both sides, so it does
    // not scale.
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, static_cast<GLint>(frame.screen.x), static_cast<GLint>(frame.screen.y),
                      GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

int GlBackend::Draw(const FrameData& frame, int& shadowCalls) {
    calls_ = 0;
    ResizeTargets(static_cast<int>(frame.screen.x), static_cast<int>(frame.screen.y));
    // Has to come before the first pass, because the passes only read the instance buffer and move
    // the cursor through it.
    UploadInstances(frame);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
    ShadowPass(frame);
    // The shadow pass is the only one to have run so far, so the count is its own. These calls are
    // also part of the returned total.
    shadowCalls = calls_;

    glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo_);
    glViewport(0, 0, width_, height_);
    glDepthMask(GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    OpaquePass(frame);
    SkyPass(frame);
    glEnable(GL_BLEND);
    // The separate alpha factors add up coverage: over the cleared alpha of 1, a source alpha of
    // 0.5 gives 0.5 + 1 * 0.5 = 1, so the target stays opaque.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    LinePass(frame);
    SpritePass(frame, frame.worldText, false);
    GlassPass(frame);
    SpritePass(frame, frame.particles, false);
    SpritePass(frame, frame.additiveParticles, true);
    DebugLinePass(frame);
    // Ends the read-only depth state that began in SkyPass, so that screen meshes can clear and
    // write depth.
    glDepthMask(GL_TRUE);
    ScreenPass(frame);
    OverlayPass(frame);
    Present(frame);
    // Unbinding first means that no vertex array is in use when ReleaseDeadMeshes deletes some.
    glBindVertexArray(0);
    ReleaseDeadMeshes();
    if (const GLenum error = glGetError(); error != GL_NO_ERROR && !errorReported_) {
        Log::Warning("RENDER: the OpenGL driver reported error " + std::to_string(error) + " while drawing a frame");
        errorReported_ = true;
    }
    hasFrame_ = true;
    return calls_;
}

bool GlBackend::ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) {
    // Before the first Draw the targets do not exist, so the outputs are left as they were.
    if (!hasFrame_) return false;
    width = width_;
    height = height_;
    std::vector<std::uint8_t> rows(static_cast<std::size_t>(width) * height * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, resolveFbo_);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // GL rows start at the bottom; images start at the top. Alpha is coverage bookkeeping only.
    rgba.resize(rows.size());
    const std::size_t stride = static_cast<std::size_t>(width) * 4;
    // Copies the rows in reverse: in an image 960 high, row 0 comes from GL row 959.
    for (int y = 0; y < height; ++y)
        std::copy_n(rows.begin() + (height - 1 - y) * stride, stride, rgba.begin() + y * stride);
    for (std::size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
    return true;
}

}  // namespace

// Returns a ready backend, or null after logging the reason, in which case the half-built one is
// destroyed here. The GL context must already be current.
std::unique_ptr<RenderBackend> CreateGlBackend() {
    auto backend = std::make_unique<GlBackend>();
    if (std::string error = backend->Init(); !error.empty()) {
        Log::Error("RENDER: cannot draw with this OpenGL context: " + error);
        return nullptr;
    }
    return backend;
}

}  // namespace engine::render::detail
