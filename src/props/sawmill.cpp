/*
 * Runs the finish act: a tree is coupled, hands its props back, and they pile up on a rising base.
 * VacuumConnect checks the references, stores the tree and calls PlayFinishAct, which gives the
 * tree two callbacks: PropSpawner for a prop, VacuumComplete for the end. Update meanwhile keeps
 * the bottle's top level with the climbing base and, once _complete is set, slows the spin.
 */
#include "props/sawmill.h"

#include <cassert>

#include "audio/global_speaker.h"
#include "cameras/camera_toggle.h"
#include "platform/core/core.h"
#include "platform/fx/fx.h"
#include "platform/spline/spline.h"
#include "platform/tween/tween.h"
#include "props/missing_list.h"
#include "props/prop.h"
#include "tree/tree_controller.h"

using namespace engine;

void Sawmill::VacuumConnect(TreeController& tree) {
    if (!ReadyToCouple(tree)) return;
    vacuum = &tree;
    tree.follower->SetEnabled(false);
    const Vector3 rest = connectPoint->transform.Position();
    Tween::Position(tree.follower->transform(), rest, 0.3f, Ease::Smooth);
    Tween::Position(tree.endModel->transform, rest, 0.3f, Ease::Smooth);
    // Set before PlayFinishAct, which reparents the marker in place and glides it from here to the
    // bottle's top in 3 s.
    camTarget->transform.SetPosition(tree.moveModel->transform.Position());
    PlayFinishAct();
}

void Sawmill::PlayFinishAct() {
    assert(vacuum && "PlayFinishAct runs from VacuumConnect, once a tree is coupled");
    camTarget->SetParent(bottleUp.Get(), true);
    Tween::LocalPosition(camTarget->transform, Vec3::zero, 3, Ease::Smooth);
    CameraToggle::ActivateCam(*cam, 1.5f);
    camFolower->follow = true;
    // The tree keeps both callbacks while it unloads; through the Ref they do nothing if the
    // station is gone by then.
    const Ref<Sawmill> self(this);
    vacuum->StartUnvacuumProcess(
        [self](Prop& prop) {
            if (self) self->PropSpawner(prop);
        },
        [self] {
            if (self) self->VacuumComplete();
        },
        5);
    tornadoParticle->Play();
}

void Sawmill::PropSpawner(Prop& prop) {
    if (whoshSound) AppAudio::GlobalSpeaker::Instance().PlayOneShot(whoshSound.ptr);
    // Must come first: a swallow still running would go on shrinking the prop and hide it again at
    // 0.9 s.
    prop.LeaveSwallow();
    prop.gameObject().SetActive(true);
    if (prop.model) prop.model->transform.SetLocalScale(prop.inBottleSize);
    Transform& t = prop.transform();
    prop.gameObject().SetParent(rotateBase.Get(), true);
    const float rx = world().random().Range(-offset.x, offset.x);
    const float rz = world().random().Range(-offset.x, offset.x);
    // Subtracting offset.y * _row cancels the base's lift: at row 3 with 0.2, the base is 0.6 up
    // and the prop goes 0.6 below it.
    t.SetPosition(rotateBase->transform.Position() +
                  Vector3(rx, -offset.y * static_cast<float>(_row), rz));
    t.SetLocalScale(Vec3::zero);
    Tween::LocalScale(t, Vec3::one, 0.3f, Ease::Smooth);
    const int a = world().random().Range(0, 360);
    const int b = world().random().Range(0, 360);
    const int c = world().random().Range(0, 360);
    Tween::Turn(t, Vector3(a, b, c), 0.3f, Ease::Smooth);
    // Tested before this prop is counted: with _countInRow 5, the seventh prop finds 6, resets the
    // count and becomes 1.
    if (_currentCountInRow > _countInRow) ChangeRow();
    ++_currentCountInRow;
}

void Sawmill::VacuumComplete() {
    _complete = true;
}

void Sawmill::Update() {
    LiftBottleUp();
    if (_complete) SlowSpin();
}

void Sawmill::Describe(Fields& f) {
    Component::Describe(f);
    // References given with Require are checked by ReadyToCouple, so the finish act uses them
    // directly; those given with Add may be empty and are tested where used.
    f.Add("_complete", _complete).Require("connectPoint", connectPoint).Require("rotateBase", rotateBase);
    f.Require("tornadoParticle", tornadoParticle).Add("vacuum", vacuum).Add("whoshSound", whoshSound);
    f.Require("cam", cam)
        .Require("camTarget", camTarget)
        .Require("camFolower", camFolower)
        .Add("offset", offset);
    f.Add("_countInRow", _countInRow)
        .Add("_currentCountInRow", _currentCountInRow)
        .Add("_row", _row);
    f.Add("_rotator", _rotator).Require("bottleUp", bottleUp).Add("_bottle", _bottle);
}

// The prop that triggers the change stands at the old row's height and counts as the new row's
// first; the base rises by one row, carrying the pile, so new props land at its start height.
void Sawmill::ChangeRow() {
    _currentCountInRow = 0;
    ++_row;
    Tween::Move(rotateBase->transform, {0, offset.y, 0}, 0.2f, Ease::Smooth);
    if (_bottle) {
        Transform& bottle = _bottle->transform;
        Tween::LocalScale(bottle, bottle.LocalScale() + Vector3(0, 0, 5), 0.2f, Ease::Smooth);
    }
}

// Runs each frame because the base climbs by tween; camTarget, once a child of bottleUp, rises
// along.
void Sawmill::LiftBottleUp() {
    if (!bottleUp || !rotateBase) return;
    const Vector3 top = bottleUp->transform.Position();
    const float baseY = rotateBase->transform.Position().y;
    if (top.y < baseY) bottleUp->transform.SetPosition({top.x, baseY, top.z});
}

void Sawmill::SlowSpin() {
    if (!_rotator) return;
    float& spin = _rotator->spinSpeed.y;
    // Takes off a share of 5 * dt per frame: at 0.02 s that is 10%, so 100 becomes 90, then 81.
    spin = Lerp(spin, 0, 5 * world().time().DeltaTime());
}

// The station is content; a gap is one error line, and the station then stays idle while the
// level still finishes around it.
bool Sawmill::ReadyToCouple(const TreeController& tree) {
    MissingList missing;
    const std::string own = MissingRequired(*this);
    missing.Note(own.empty(), own.c_str());
    missing.Note(static_cast<bool>(tree.follower), "the tree's follower");
    missing.Note(tree.endModel && tree.moveModel, "the tree's endModel and moveModel");
    if (missing.Empty()) return true;
    Log::Error("Sawmill '" + gameObject().Path() + "' cannot couple the tree: it lacks " +
               missing.Text());
    return false;
}
