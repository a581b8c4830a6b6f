/*
 * Runs the tree frame by frame according to _state. In Move, a frame eases the sideways offset,
 * places the head, extends the trail, lays the body on it and draws the tail after it; only then
 * does it query physics around the head's new place, to swallow and list props and to panic
 * townspeople. In VacuumProcess the same movement runs at speed zero while a coroutine hands out
 * the listed props. Start decides once whether the movement parts are there, and Update does
 * nothing without them.
 */
#include "tree/tree_controller.h"

#include <cmath>
#include <string>

#include "audio/global_speaker.h"
#include "audio/vibrate_manager.h"
#include "crowd/npc_mover.h"
#include "level/game_manager.h"
#include "level/room_behav.h"
#include "level/room_manager.h"
#include "platform/anim/anim.h"
#include "platform/core/core.h"
#include "platform/fx/fx.h"
#include "platform/input/input.h"
#include "platform/math/math.h"
#include "platform/physics/physics.h"
#include "platform/render/render.h"
#include "platform/tween/tween.h"
#include "props/prop.h"
#include "props/text_up.h"
#include "tree/sound_effector.h"
#include "tree/spline_drawer.h"
#include "tree/tree_drawer.h"

using namespace engine;

namespace {

// A share of the way for a frame of `dt` seconds: `rate` times the frame time, at most the
// whole way.
float StepFactor(float rate, float dt) { return Clamp01(dt * rate); }

// Turns `t` a share `k` of the way from its forward to `v`; `v` is a displacement, not a
// direction, so small moves turn slowly. A zero result keeps the facing rather than snapping
// to the world's forward.
void TurnToward(Transform& t, Vector3 v, float k) {
    const Vector3 f = t.Forward();
    // For k = 0.25 and a sideways v of 0.04 units the turn is about 0.8 degrees; a v one unit long
    // would turn it about 18.
    const Vector3 turned = f + (v - f) * k;
    // The sum is zero when k reaches 1 and nothing moved, for example at rate 15 in a frame of
    // 1/15 s or longer.
    if (glm::dot(turned, turned) > 1e-12f) t.SetForward(turned);
}

// Three 0.1 s local-scale steps, one after the other: to `first`, to `second`, back to one.
void Squash(Transform& t, Vector3 first, Vector3 second) {
    Tween::LocalScale(t, first, 0.1f, Ease::Smooth)
        .Join()
        .LocalScale(t, second, 0.1f, Ease::Smooth)
        .Join()
        .LocalScale(t, Vec3::one, 0.1f, Ease::Smooth);
}

}  // namespace

void TreeController::SetState(TreeState value) {
    _state = value;
    switch (value) {
        case TreeState::VacuumProcess: EnterVacuumProcess(); break;
        case TreeState::Move: EnterMove(); break;
        default: EnterIdle(); break;
    }
}

void TreeController::EnterVacuumProcess() {
    SetInputEnabled(false);
    if (ParticleSystem* particle = _vacuumParticle.Get()) particle->Stop();
    if (SoundEffector* sound = _soundEffector.Get()) {
        // The particles stop but the sound plays on through the hand-out; Unvacuum sets its
        // default volume to zero at the end.
        sound->Play(true);
        sound->defaultPitch = 1.4f;
        sound->DempSound(0.4f);
    }
}

void TreeController::EnterMove() {
    if (Animator* face = _faceAnimator.Get()) face->SetBool("Angry", true);
    if (ParticleSystem* particle = _vacuumParticle.Get()) particle->Play();
    if (SoundEffector* sound = _soundEffector.Get()) sound->Play(true);
    SetInputEnabled(true);
    // The models may have been placed elsewhere since the last record; without a fresh one, the
    // first step would take that jump for movement and turn the models along it.
    RecordModelPositions();
}

void TreeController::EnterIdle() {
    if (SoundEffector* sound = _soundEffector.Get()) sound->Play(false);
    if (ParticleSystem* particle = _vacuumParticle.Get()) particle->Stop();
    SetInputEnabled(false);
}

void TreeController::SetInputEnabled(bool enabled) {
    if (FingerDragUpdater* drag = input.Get()) drag->SetEnabled(enabled);
}

void TreeController::InitPath(Spline& spline, std::function<void(double)> callbackFinish) {
    SplineFollower* guide = follower.Get();
    if (!guide) {
        Log::Error("TreeController on '" + gameObject().Path() + "' has no follower; it cannot take the path");
        return;
    }
    guide->SetSpline(&spline);
    // The callback is added, not swapped in, so a second InitPath on the same follower leaves the
    // earlier callback in place too. Without a follower the method has already returned and the
    // callback is not kept.
    if (callbackFinish) guide->OnEndReached.Add(std::move(callbackFinish));
}

void TreeController::SetDirection(Vector2 axis) {
    // The sum itself is clamped, so drag past the border is not stored up: with a border of 3, a
    // request of 2.5 and a drag of 1 gives 3, and the next drag back counts at once. A border of 0
    // holds the request at 0.
    offsetFolower.x += axis.x;
    if (offsetFolower.x > _spaceBorder) {
        offsetFolower.x = _spaceBorder;
    } else if (offsetFolower.x < -_spaceBorder) {
        offsetFolower.x = -_spaceBorder;
    }
}

void TreeController::Awake() {
    // The string is the name that a binding finds the method by, so it must stay the same even if
    // the method is renamed.
    Methods<Vector2>::Register(*this, "SetDirection", [this](Vector2 axis) { SetDirection(axis); });
}

void TreeController::Start() {
    // About as many as a quick run of swallows shows at once (each lasts 0.8 s).
    constexpr int kScoreTextsAhead = 12;
    _scoreTexts.reserve(2 * kScoreTextsAhead);
    constexpr std::size_t kHitsAhead = 64;  // more than the suction box or panic sphere meets at once
    _vacuumHits.reserve(kHitsAhead);
    _panicHits.reserve(kHitsAhead);
    // MakeScoreText dereferences the template, hence the check here. A template without a TextUp
    // would fail on each round, so the first null ends the loop.
    for (int i = 0; i < kScoreTextsAhead && _textUpPreff; ++i) {
        TextUp* text = MakeScoreText(Vec3::zero);
        if (!text) break;
        text->gameObject().SetActive(false);
    }
    // Move and its helpers dereference these parts unchecked and rely on this single look, so the
    // parts must stay alive as long as the tree moves.
    _ready = HasMovementParts();
    RecordModelPositions();
    for (const Ref<SplineFollower>& w : whoosh) {
        if (SplineFollower* f = w.Get()) f->OnBeginningReached.Add(this, &TreeController::ModelAnimateWhoosh);
    }
}

bool TreeController::HasMovementParts() {
    // Collects all the absent names first, so that one log line tells everything: without a
    // follower and a treeDrawer it reads "lacks follower, treeDrawer".
    std::string missing;
    const auto need = [&missing](bool present, const char* name) {
        if (!present) missing += missing.empty() ? name : std::string(", ") + name;
    };
    need(static_cast<bool>(follower), "follower");
    need(static_cast<bool>(camTarget), "camTarget");
    need(static_cast<bool>(moveModel), "moveModel");
    need(static_cast<bool>(endModel), "endModel");
    need(splineDrawer && splineDrawer->spline, "splineDrawer with its spline");
    need(static_cast<bool>(treeDrawer), "treeDrawer");
    if (missing.empty()) return true;
    Log::Error("TreeController on '" + gameObject().Path() + "' lacks " + missing + "; the tree stays still");
    return false;
}

void TreeController::Update() {
    if (!_ready) return;
    switch (_state) {
        case TreeState::Move:
            // Moves first, so that the suction box and the panic sphere are placed around this
            // frame's head, not the last one's.
            Move(speed);
            Vacuum();
            Panic();
            break;
        case TreeState::VacuumProcess:
            // Brings the requested offset back to the middle while the drag input is off; at 1/60
            // s a request of 3 becomes 2.75. Move(0) still runs so that the head eases after it.
            offsetFolower.x = Lerp(offsetFolower.x, 0.0f, world().time().DeltaTime() * 5);
            Move(0);
            break;
        case TreeState::Idle: break;
    }
    if (DebugDraw& debug = world().Get<DebugDraw>(); debug.Enabled()) ShowSuctionBox(debug);
}

void TreeController::Move(float s) {
    Steer(s);
    PlaceHead();
    DrawBody();
    FollowTrail();
    // Steer turned delta into a difference; here it becomes the smoothed offset again, which the
    // next Steer subtracts from. The positions are recorded last because FollowTrail needs those
    // of the previous step.
    delta = smothOffset.x;
    RecordModelPositions();
}

void TreeController::Steer(float s) {
    // Sideways movement slows the guide. With an offset of 1, a request of 4 and a 1/60 s frame,
    // the offset becomes 1.5 and delta -0.5, so a speed of 2 drops to 1.5. A change of 2 units in
    // one step would bring it to zero.
    smothOffset += (offsetFolower - smothOffset) * StepFactor(10, world().time().DeltaTime());
    delta -= smothOffset.x;  // the change since the previous step, sign reversed
    follower->SetFollowSpeed(s - 0.5f * s * std::abs(delta));
}

void TreeController::PlaceHead() {
    const Transform& guide = follower->transform();
    Transform& target = camTarget->transform;
    target.SetForward(guide.Forward());
    target.SetPosition(guide.Position() + guide.TransformVector(smothOffset));
    // Only the position is copied; FollowTrail turns the head gradually toward its own movement.
    endModel->transform.SetPosition(target.Position());
}

void TreeController::DrawBody() {
    // The trail must take in the new head position before the body is sampled from it, or the body
    // would lag a frame behind.
    splineDrawer->Draw(camTarget->transform.Position());
    treeDrawer->SetSpline(*splineDrawer->spline);
}

void TreeController::FollowTrail() {
    const float dt = world().time().DeltaTime();
    Transform& tail = moveModel->transform;
    // Read after DrawBody, as trimming may just have moved point 0. The tail covers a share of the
    // gap, about 12 percent in a 1/60 s frame, and so glides when the rear jumps.
    const Vector3 rear = splineDrawer->spline->GetPointPosition(0);
    tail.SetPosition(tail.Position() + (rear - tail.Position()) * StepFactor(7, dt));
    TurnToward(tail, tail.Position() - _deltaMoveModel, StepFactor(12, dt));
    Transform& head = endModel->transform;
    TurnToward(head, head.Position() - _deltaEndModel, StepFactor(15, dt));
}

void TreeController::RecordModelPositions() {
    // Start calls this even when parts are missing, hence the checks.
    if (moveModel) _deltaMoveModel = moveModel->transform.Position();
    if (endModel) _deltaEndModel = endModel->transform.Position();
}

Vector3 TreeController::SuctionBoxCentre() const {
    // Vacuum and the debug outline share this centre, so what is drawn is what is searched. It
    // needs endModel, which _ready vouches for on both routes from Update.
    const Transform& head = endModel->transform;
    return head.Position() + head.TransformDirection(_vacuumZoneOffsetSize);
}

// The debug view: the suction box's outline in cyan, where Vacuum looks.
void TreeController::ShowSuctionBox(DebugDraw& debug) const {
    debug.Box(SuctionBoxCentre(), _vacuumZoneSize, endModel->transform.Rotation(), Color{0, 1, 1, 1});
}

void TreeController::Vacuum() {
    world().Get<PhysicsWorld>().OverlapBox(SuctionBoxCentre(), _vacuumZoneSize, endModel->transform.Rotation(),
                                           _vacuumHits, _vacuumLayer);
    for (Collider* collider : _vacuumHits) {
        // A prop whose template names no collider keeps its own one on after the swallow.
        Prop* prop = collider->gameObject().GetComponent<Prop>();
        if (prop && prop->activ) {
            // Whosh still reads the prop's score, position and colour, and the swallow list refers
            // to it until the hand-out, so Destroy has to leave the object itself in place.
            prop->Destroy(*this);
            Whosh(*prop);
        }
    }
}

void TreeController::Whosh(Prop& prop) {
    if (SoundEffector* sound = _soundEffector.Get()) sound->DempSound(0.3f);
    AddToRoomScore(prop.Score());
    ShowScore(prop);
    Squash(endModel->transform, {1.3f, 1.3f, 0.8f}, {0.8f, 0.8f, 1.2f});
    PlayWhoshSound();
    // A light pulse per swallow, at most four a second, so a burst does not buzz on and on.
    VibrateManager::Instance().VibrateAtMostEvery(4, 0.25f);
    // Unvacuum walks this list from the front, so the first prop swallowed is the first handed
    // out.
    _vacuumPropList.push_back(&prop);
}

void TreeController::AddToRoomScore(int points) {
    RoomManager* rooms = GameManager::Instance().roomManager.Get();
    RoomBehav* room = rooms ? rooms->CurentRoom() : nullptr;
    // Saturating, so that a score near the integer limit stays at the limit instead of wrapping
    // round. With no current room the points are dropped and the rest of the swallow goes on.
    if (room) room->SetScore(engine::SaturatingAdd(room->Score(), points));
}

void TreeController::ShowScore(const Prop& prop) {
    if (!_textUpPreff) return;
    const Vector3 at = prop.transform().Position();
    TextUp* text = nullptr;
    for (const Ref<TextUp>& kept : _scoreTexts) {
        // Takes the first text that has finished playing; a reference whose text is gone is passed
        // over.
        if (kept && kept->Idle()) {
            text = kept.Get();
            text->Reuse(at, kIdentity);
            break;
        }
    }
    if (!text) text = MakeScoreText(at);
    if (text) text->Play(std::to_string(prop.Score()), prop.Color());
}

TextUp* TreeController::MakeScoreText(Vector3 position) {
    SceneObject& made = Instantiate(world(), *_textUpPreff, {.position = position, .rotation = kIdentity});
    TextUp* text = made.GetComponent<TextUp>();
    if (!text) {
        world().Destroy(made);  // nothing would ever show or remove it
        return nullptr;
    }
    // Each text that is kept is both marked and listed, since OnDestroy reaches only the listed
    // ones to end their reuse.
    text->KeepForReuse();
    _scoreTexts.emplace_back(text);
    return text;
}

// The kept texts go with the tree: the hidden ones now, the playing ones when they end.
void TreeController::OnDestroy() {
    for (const Ref<TextUp>& kept : _scoreTexts) {
        if (TextUp* text = kept.Get()) text->EndReuse();
    }
}

void TreeController::PlayWhoshSound() {
    if (_whoshSounds.empty()) return;
    // The pick is used as an index, so the upper bound has to be exclusive: three clips give 0, 1
    // or 2.
    const int pick = world().random().Range(0, static_cast<int>(_whoshSounds.size()));
    AppAudio::GlobalSpeaker::Instance().PlayOneShot(_whoshSounds[pick].ptr);
}

void TreeController::Panic() {
    const Vector3 head = endModel->transform.Position();
    world().Get<PhysicsWorld>().OverlapSphere(head, kPanicRadius, _panicHits, _vacuumLayer);
    for (Collider* collider : _panicHits) {
        // Called again in each Move frame for as long as the townsperson is within the radius, so
        // StartPanic must bear repeated calls.
        if (NPCMover* npc = collider->gameObject().GetComponent<NPCMover>()) npc->StartPanic(head);
    }
}

void TreeController::WhoshWave() {
    // Single-precision thresholds, compared strictly.
    constexpr double kNearStart = 0.1f;
    // As a double, 0.9f is about 0.89999998, so a percent of exactly 0.9 passes the strict test;
    // 0.1f likewise lies just above 0.1.
    constexpr double kNearEnd = 0.9f;
    for (const Ref<SplineFollower>& w : whoosh) {
        SplineFollower* f = w.Get();
        if (!f) continue;
        const double p = f->Percent();
        if (f->Direction() == SplineDirection::Backward && p < kNearStart) {
            f->SetPercent(1.0);
            // At most one follower restarts per call, so successive hand-outs set off the whooshes
            // one by one. If none is near its end, nothing happens.
            return;
        }
        if (f->Direction() == SplineDirection::Forward && p > kNearEnd) {
            f->SetPercent(0.0);
            return;
        }
    }
}

void TreeController::ModelAnimateWhoosh(double /*value*/) {
    // The followers are subscribed even when the movement parts are incomplete, so the tail may be
    // absent here.
    if (moveModel) Squash(moveModel->transform, {1.1f, 0.9f, 1.1f}, {0.9f, 1.1f, 0.9f});
}

void TreeController::StartUnvacuumProcess(std::function<void(Prop&)> propCallback,
                                          std::function<void()> vacuumComplete, float time) {
    SetState(TreeState::VacuumProcess);
    // Added to any callbacks from earlier calls, which would then receive the props as well.
    if (propCallback) OnUnvacuumProp.Add(std::move(propCallback));
    for (const Ref<SplineFollower>& w : whoosh) {
        // Running forward, a follower is restarted by WhoshWave from 0 once it has passed 0.9.
        if (SplineFollower* f = w.Get()) f->SetDirection(SplineDirection::Forward);
    }
    StartSequence(Unvacuum(time, std::move(vacuumComplete)));
}

// The completion callback is taken by value so that it lives in the coroutine's frame across the
// waits; a reference could outlive the caller's object.
Sequence TreeController::Unvacuum(float time, std::function<void()> vacuumComplete) {
    // The count is fixed on entry, so the list must not be shortened until the hand-out ends.
    const int n = static_cast<int>(_vacuumPropList.size());
    for (int i = 0; i < n; ++i) {
        WhoshWave();
        if (Prop* prop = _vacuumPropList[i].Get()) OnUnvacuumProp.Invoke(*prop);
        // Six props over 3 s go out 0.5 s apart, the first at 0 and the last at 2.5, with
        // completion at 3. A prop that is gone still uses up its share. An empty list skips the
        // loop, so nothing is divided by zero.
        co_await Wait{time / static_cast<float>(n)};
    }
    if (Animator* face = _faceAnimator.Get()) face->SetBool("Angry", false);
    if (SoundEffector* sound = _soundEffector.Get()) {
        sound->defaultVolume = 0;
        sound->DempSound(0.2f);
    }
    if (vacuumComplete) vacuumComplete();
}

void TreeController::Describe(Fields& f) {
    Component::Describe(f);
    // The quoted names are the keys under which content stores these fields, so their spelling
    // must stay as it is.
    f.Add("_textUpPreff", _textUpPreff)
        .Add("input", input)
        .Add("_state", _state)
        .Add("path", path)
        .Add("follower", follower)
        .Add("whoosh", whoosh)
        .Add("treeDrawer", treeDrawer)
        .Add("splineDrawer", splineDrawer)
        .Add("speed", speed)
        .Add("camTarget", camTarget)
        .Add("delta", delta)
        .Add("offsetFolower", offsetFolower)
        .Add("smothOffset", smothOffset)
        .Add("border", border)
        .Add("moveModel", moveModel)
        .Add("_deltaMoveModel", _deltaMoveModel)
        .Add("endModel", endModel)
        .Add("_vacuumZoneSize", _vacuumZoneSize)
        .Add("_vacuumZoneOffsetSize", _vacuumZoneOffsetSize)
        .Add("_vacuumLayer", _vacuumLayer)
        .Add("_deltaEndModel", _deltaEndModel)
        .Add("_soundEffector", _soundEffector)
        .Add("_faceAnimator", _faceAnimator)
        .Add("_vacuumParticle", _vacuumParticle)
        .Add("_whoshSounds", _whoshSounds)
        .Add("_vacuumPropList", _vacuumPropList)
        .Add("_spaceBorder", _spaceBorder);
}
