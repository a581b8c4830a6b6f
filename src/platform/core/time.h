#pragma once
// Frame time of one world: scaled and unscaled delta and elapsed time in seconds, the time
// scale, the frame count and the target frame rate. Its world advances it once per frame;
// everything else only reads it (and sets the scale and the target rate).

namespace engine {

class Time {
public:
    /// Seconds of game time this frame took (unscaled delta times the time scale).
    float DeltaTime() const { return delta_; }
    /// Seconds of game time since the world started.
    double Now() const { return now_; }
    float UnscaledDeltaTime() const { return unscaledDelta_; }
    double UnscaledNow() const { return unscaledNow_; }
    float TimeScale() const { return scale_; }
    /// A scale of 0 freezes game time; negative scales count as 0.
    void SetTimeScale(float scale) { scale_ = scale < 0 ? 0 : scale; }
    /// Frames begun since the world started; 0 before the first.
    int FrameCount() const { return frame_; }
    /// Frames per second the window loop paces itself to; 0 or less means as fast as possible.
    int TargetFrameRate() const { return targetFrameRate_; }
    void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }

private:
    friend class World;
    void Advance(float unscaledDelta) {
        unscaledDelta_ = unscaledDelta;
        delta_ = unscaledDelta * scale_;
        unscaledNow_ += unscaledDelta;
        now_ += delta_;
        ++frame_;
    }
    float delta_ = 0, unscaledDelta_ = 0, scale_ = 1;
    double now_ = 0, unscaledNow_ = 0;
    int frame_ = 0, targetFrameRate_ = -1;
};

}  // namespace engine
