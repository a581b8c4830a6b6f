#pragma once
// Where a frame goes: the OpenGL backend (gl_backend.cpp) or the null one that only counts.
// Module-internal.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/render/frame_data.h"

namespace engine::render::detail {

/// Where a frame goes: OpenGL or nothing.
class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    /// Draws `frame`; returns the draw calls made (shadow pass ones in `shadowCalls`).
    virtual int Draw(const FrameData& frame, int& shadowCalls) = 0;
    /// The last frame's pixels, RGBA rows from the top; false when there is none.
    virtual bool ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) = 0;
};

/// Counts what it would draw.
class NullBackend : public RenderBackend {
public:
    int Draw(const FrameData& frame, int& shadowCalls) override {
        shadowCalls = static_cast<int>(frame.shadowCasters.size());
        return frame.PlannedDrawCalls();
    }
    bool ReadPixels(std::vector<std::uint8_t>&, int&, int&) override { return false; }
};

/// The OpenGL 3.3 backend for the current context, or null (with an error line) when it fails.
std::unique_ptr<RenderBackend> CreateGlBackend();

}  // namespace engine::render::detail
