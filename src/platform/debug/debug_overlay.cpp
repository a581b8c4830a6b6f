/*
 * Draws an ImGui window over the running game, showing frame times, render counts, a time scale
 * slider and the live object tree. Create builds the overlay, and Start attaches the SDL and
 * OpenGL backends and hands Frame to the Renderer as a callback, which then drives everything.
 * Frame records the time, toggles on F3 and, while open_ is set, runs one complete ImGui frame.
 * HandleEvent feeds ImGui between frames and answers whether the overlay claims the event.
 */
#include "platform/debug/debug_overlay.h"

#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/debug/field_text.h"
#include "platform/input/input_system.h"
#include "platform/render/debug_draw.h"
#include "platform/render/gl.h"
#include "platform/render/renderer.h"

namespace engine {
namespace {

std::string Vector3Text(Vector3 v) {
    return ValueText(Json::array({v.x, v.y, v.z}));
}

// Angles back from a quaternion carry float noise around 0 ("1.3e-06").
std::string AnglesText(Quaternion q) {
    Vector3 degrees = EulerAngles(q);
    // Snaps to plain zero below a thousandth of a degree: -0.0004 shows as 0, while 0.002 is kept.
    for (int i = 0; i < 3; ++i) degrees[i] = std::abs(degrees[i]) < 1e-3f ? 0 : degrees[i];
    return Vector3Text(degrees);
}

// Inactive objects and disabled components read greyed out.
class Greyed {
  public:
    explicit Greyed(bool grey) : grey_(grey) {
        if (grey_)
            ImGui::PushStyleColor(ImGuiCol_Text, ImGui::GetStyleColorVec4(ImGuiCol_TextDisabled));
    }
    ~Greyed() {
        if (grey_) ImGui::PopStyleColor();
    }

  private:
    // Remembered so the destructor pops exactly when the constructor pushed; ImGui's colour stack
    // has to stay balanced.
    bool grey_;
};

}  // namespace

std::unique_ptr<DebugOverlay> DebugOverlay::Create(World& world) {
    if (!world.Get<Renderer>().UsesGl() || !SDL_GL_GetCurrentWindow()) {
        Log::Warning("DEBUG: no OpenGL window, the debug overlay is off");
        return nullptr;
    }
    std::unique_ptr<DebugOverlay> overlay(new DebugOverlay(world));
    if (!overlay->Start()) {
        // Returning here destroys the half-started overlay, and its destructor shuts down only the
        // backends whose flags are set.
        Log::Warning("DEBUG: the overlay cannot draw with this OpenGL context, it is off");
        return nullptr;
    }
    return overlay;
}

DebugOverlay::DebugOverlay(World& world) : world_(world) {
    assert(!ImGui::GetCurrentContext() && "one debug overlay at a time");
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // no window layout files next to the game
    io.LogFilename = nullptr;
    ImGui::StyleColorsDark();
}

DebugOverlay::~DebugOverlay() {
    // Teardown runs in reverse order of Start. The hook goes first because its lambda holds a bare
    // `this`, and the context goes last because both backends keep their state in it.
    if (glStarted_) {
        world_.Get<Renderer>().SetOverlay({});
        ImGui_ImplOpenGL3_Shutdown();
    }
    if (sdlStarted_) ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
}

bool DebugOverlay::Start() {
    sdlStarted_ =
        ImGui_ImplSDL2_InitForOpenGL(SDL_GL_GetCurrentWindow(), SDL_GL_GetCurrentContext());
    // The OpenGL backend is tried only once the SDL one is up. The shader version line has to
    // match the context: desktop GL or GL ES.
    glStarted_ = sdlStarted_ && ImGui_ImplOpenGL3_Init(gl::IsDesktop() ? "#version 330 core" : "#version 300 es");
    if (glStarted_) world_.Get<Renderer>().SetOverlay([this] { Frame(); });
    return glStarted_;
}

bool DebugOverlay::HandleEvent(const SDL_Event& event) {
    // ImGui sees every event, so no key or button it saw go down stays held while it is closed.
    ImGui_ImplSDL2_ProcessEvent(&event);
    if (!open_) return false;
    const ImGuiIO& io = ImGui::GetIO();
    switch (event.type) {
        case SDL_MOUSEMOTION:
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEWHEEL:
            return io.WantCaptureMouse;
        case SDL_KEYDOWN:
            // F3 is never claimed, even while an ImGui field has the keyboard, because Frame reads
            // it through Input to close the overlay.
            return io.WantCaptureKeyboard && event.key.keysym.sym != SDLK_F3;
        case SDL_TEXTINPUT:
            return io.WantCaptureKeyboard;
        // Key and button releases land here unclaimed, so something pressed before ImGui took the
        // focus can still be released in the game.
        default:
            return false;
    }
}

// The renderer's overlay hook: runs in every drawn frame, open or not, so the graph is full
// when the overlay opens.
void DebugOverlay::Frame() {
    RecordFrameTime();
    // Toggled before the drawing below, so the press that opens the window also shows it in the
    // same frame.
    if (world_.Get<Input>().GetKeyDown(Key::F3)) open_ = !open_;
    if (open_) {
        // The backends go first: the SDL one supplies the display size and elapsed time that
        // ImGui::NewFrame works from.
        ImGui_ImplOpenGL3_NewFrame();
        ImGui_ImplSDL2_NewFrame();
        ImGui::NewFrame();
        DrawWindow();  // its close box may shut it
        ImGui::Render();
        ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    }
    // The game's debug views draw from the next frame on while the overlay is open.
    world_.Get<DebugDraw>().SetEnabled(open_);
}

// Wall-clock time between drawn frames: what the player waits, whatever --fixed-dt says.
void DebugOverlay::RecordFrameTime() {
    const auto now = std::chrono::steady_clock::now();
    // A default time point means no frame has been drawn yet, so the first call only stores its
    // start time.
    if (lastFrame_ != std::chrono::steady_clock::time_point{}) {
        frameMs_[next_] = std::chrono::duration<float, std::milli>(now - lastFrame_).count();
        // The array is a ring: next_ is the slot to write and, once the ring is full, also the
        // oldest sample.
        next_ = (next_ + 1) % kGraphFrames;
        recorded_ = std::min(recorded_ + 1, kGraphFrames);
    }
    lastFrame_ = now;
}

void DebugOverlay::DrawWindow() {
    const ImVec2 display = ImGui::GetIO().DisplaySize;
    ImGui::SetNextWindowPos({8, 8}, ImGuiCond_FirstUseEver);
    // Leaves an 8 pixel margin on small displays: a width of 360 gives 344, while 1280 gives the
    // full 400.
    ImGui::SetNextWindowSize({std::min(400.0f, display.x - 16), std::min(560.0f, display.y - 16)},
                             ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowBgAlpha(0.85f);
    if (ImGui::Begin("Debug (F3)", &open_)) {
        DrawFrameTimes();
        DrawRenderStats();
        DrawTimeScale();
        DrawObjectTree();
    }
    // End must be called even when Begin returns false, as it does for a collapsed window.
    ImGui::End();
}

void DebugOverlay::DrawFrameTimes() const {
    float sum = 0, worst = 0;
    for (int i = 0; i < recorded_; ++i) {
        // Walks back from the newest sample and stops after recorded_, skipping slots not yet
        // written. Adding kGraphFrames keeps the index from going negative: with next_ 0 and i 0
        // it is kGraphFrames - 1.
        const float ms = frameMs_[(next_ + kGraphFrames - 1 - i) % kGraphFrames];
        sum += ms;
        worst = std::max(worst, ms);
    }
    const float average = recorded_ ? sum / recorded_ : 0;
    char label[64];
    std::snprintf(label, sizeof label, "%.1f ms (%.0f fps), worst %.1f", average,
                  average > 0 ? 1000 / average : 0.0f, worst);
    ImGui::SetNextItemWidth(-1);
    // Passing next_ as the offset puts the oldest slot at the left edge. The scale reaches at
    // least 34 ms, so small jitter stays small; a worst frame of 50 raises it to 55.
    ImGui::PlotLines("##frames", frameMs_.data(), kGraphFrames, next_, label, 0,
                     std::max(34.0f, worst * 1.1f), {0, 64});
}

void DebugOverlay::DrawRenderStats() const {
    const RenderStats& stats = world_.Get<Renderer>().Stats();
    ImGui::Text("draw calls %d (shadow %d)", stats.drawCalls, stats.shadowDrawCalls);
    ImGui::Text("instances %d, triangles %d, screen quads %d", stats.instances, stats.triangles,
                stats.uiQuads);
}

void DebugOverlay::DrawTimeScale() const {
    Time& time = world_.time();
    float scale = time.TimeScale();
    ImGui::SetNextItemWidth(-48);
    if (ImGui::SliderFloat("##timescale", &scale, 0, 4, "time scale %.2f"))
        time.SetTimeScale(scale);
    ImGui::SameLine();
    if (ImGui::Button("1x")) time.SetTimeScale(1);
}

void DebugOverlay::DrawObjectTree() const {
    if (!ImGui::CollapsingHeader("Objects", ImGuiTreeNodeFlags_DefaultOpen)) return;
    for (const SceneObject* root : world_.Roots()) DrawObject(*root);
}

void DebugOverlay::DrawObject(const SceneObject& object) const {
    bool open = false;
    {
        // The inner scope ends the grey before the children are drawn, so it covers just this
        // label.
        Greyed greyed(!object.ActiveInHierarchy());
        // The object's address is the ImGui ID, so siblings with equal names open separately; "%s"
        // keeps a percent sign in a name literal.
        open = ImGui::TreeNode(&object, "%s", object.name.c_str());
    }
    // TreePop may be called only for a node that returned open. Leaving here also skips the whole
    // subtree under a closed node.
    if (!open) return;
    const Transform& t = object.transform;
    ImGui::TextUnformatted(("position " + Vector3Text(t.LocalPosition())).c_str());
    ImGui::TextUnformatted(("rotation " + AnglesText(t.LocalRotation())).c_str());
    ImGui::TextUnformatted(("scale " + Vector3Text(t.LocalScale())).c_str());
    for (const auto& component : object.Components()) DrawComponent(*component);
    for (const SceneObject* child : object.Children()) DrawObject(*child);
    ImGui::TreePop();
}

void DebugOverlay::DrawComponent(Component& component) const {
    const std::string_view type = component.TypeName();
    bool open = false;
    {
        Greyed greyed(!component.Enabled());
        // A string_view need not end in a null, so its length is passed along.
        open = ImGui::TreeNode(&component, "[%.*s]", static_cast<int>(type.size()), type.data());
    }
    if (!open) return;
    FieldText fields;
    // The component writes its fields into the collector, so new component types need no code
    // here.
    component.Describe(fields);
    for (const FieldLine& line : fields.Lines())
        ImGui::TextUnformatted((line.name + ": " + line.value).c_str());
    ImGui::TreePop();
}

}  // namespace engine
