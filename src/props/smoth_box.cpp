#include "props/smoth_box.h"

#include "platform/core/core.h"

using namespace engine;

// An axis on which the carrier is flattened to 0 has no inverse; the bone keeps that axis.
void SmothBox::Fit() {
    for (const Ref<SceneObject>& bone : bones) {
        if (!bone) continue;
        const Vector3 s = transform().LocalScale();
        Vector3 fitted = bone->transform.LocalScale();
        for (int axis = 0; axis < 3; ++axis) {
            if (s[axis] != 0) fitted[axis] = fitMod / s[axis];
        }
        bone->transform.SetLocalScale(fitted);
    }
}

void SmothBox::Describe(Fields& f) {
    Component::Describe(f);
    f.Add("bones", bones).Add("fitMod", fitMod);
}
