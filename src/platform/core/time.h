#pragma once
// Frame time of the running world: scaled and unscaled delta and elapsed time in seconds, the
// time scale, the frame count and the target frame rate. The world advances it once per frame;
// everything else only reads it (and sets the scale and the target rate).

namespace engine {

class Time {
public:
    /// Seconds of game time this frame took (unscaled delta times the time scale).
    static float DeltaTime() { return delta_; }
    /// Seconds of game time since the world started.
    static double Now() { return now_; }
    static float UnscaledDeltaTime() { return unscaledDelta_; }
    static double UnscaledNow() { return unscaledNow_; }
    static float TimeScale() { return scale_; }
    /// A scale of 0 freezes game time; negative scales count as 0.
    static void SetTimeScale(float scale) { scale_ = scale < 0 ? 0 : scale; }
    /// Frames begun since the world started; 0 before the first.
    static int FrameCount() { return frame_; }
    /// Frames per second the window loop paces itself to; 0 or less means as fast as possible.
    static int TargetFrameRate() { return targetFrameRate_; }
    static void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }

private:
    friend class World;
    static void Reset() {
        delta_ = unscaledDelta_ = 0;
        now_ = unscaledNow_ = 0;
        scale_ = 1;
        frame_ = 0;
        targetFrameRate_ = -1;
    }
    static void Advance(float unscaledDelta) {
        unscaledDelta_ = unscaledDelta;
        delta_ = unscaledDelta * scale_;
        unscaledNow_ += unscaledDelta;
        now_ += delta_;
        ++frame_;
    }
    static inline float delta_ = 0, unscaledDelta_ = 0, scale_ = 1;
    static inline double now_ = 0, unscaledNow_ = 0;
    static inline int frame_ = 0, targetFrameRate_ = -1;
};

}  // namespace engine
