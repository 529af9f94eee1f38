// Tweens of particular targets: transforms, materials and renderers, anything fadeable
// or sizable, and plain getter/setter pairs.
#include <memory>
#include <string>
#include <utility>

#include "platform/core/transform.h"
#include "platform/render/material.h"
#include "platform/render/renderer.h"
#include "platform/tween/tween.h"
#include "platform/tween/tween_core.h"

namespace platform {

using tween_detail::kLerp;
using tween_detail::Make;
using tween_detail::MakeValue;
using tween_detail::ValueCore;

namespace {

// Shared by the transform tweens that drive a whole vector. Naming the transform's object as the
// target is what lets `get` and `set` hold a bare Transform pointer: Advance and KillNow test
// TargetLost before they reach either one.
Tween TransformVec(Transform& t, std::function<glm::vec3()> get, std::function<void(glm::vec3)> set,
                   const glm::vec3& to, float duration) {
  return MakeValue<glm::vec3>(&t.gameObject(), std::move(get), std::move(set), to, duration, kLerp);
}

// One axis of a vector property.
Tween TransformAxis(Transform& t, bool world, int axis, float to, float duration) {
  Transform* tr = &t;
  // `world` picks which space is read here and written below; both must use the same one, or the
  // first step would make the object jump.
  auto get = [tr, world, axis] { return (world ? tr->position() : tr->localPosition())[axis]; };
  auto set = [tr, world, axis](float v) {
    // The vector is read afresh on every step and only one component replaced, so MoveX and MoveY
    // can run on the same transform together. With the object at (2, 5, 0), axis 1 and v = 6, it
    // writes (2, 6, 0).
    glm::vec3 p = world ? tr->position() : tr->localPosition();
    p[axis] = v;
    world ? tr->SetPosition(p) : tr->SetLocalPosition(p);
  };
  return MakeValue<float>(&t.gameObject(), get, set, to, duration, kLerp);
}

// Builds its core by hand because MakeValue adds and lerps, while rotations combine by
// multiplication and need a slerp.
Tween QuatTween(Transform& t, bool world, const glm::quat& to, float duration) {
  Transform* tr = &t;
  auto core = Make<ValueCore>();
  // A negative duration becomes 0; LoopFraction then gives 1, so the first step shows the end
  // value.
  core->duration = std::max(0.0f, duration);
  core->hasTarget = true;
  core->target = &t.gameObject();
  auto range = std::make_shared<std::pair<glm::quat, glm::quat>>();
  // A plain pointer, since the lambda is stored in this very core: a shared_ptr here would be a
  // cycle that keeps the core from ever being freed.
  TweenCore* self = core.get();
  core->startup = [range, tr, world, to, self] {
    range->first = world ? tr->rotation() : tr->localRotation();
    // `relative` is read at start because SetRelative is called after this function has returned.
    // Multiplying on the right turns about the object's own axes as they stand at the start.
    range->second = self->relative ? range->first * to : to;
  };
  core->apply = [range, tr, world](float e) {
    // glm's slerp takes the shorter way round; normalizing keeps rounding errors from leaving a
    // quaternion that is not of unit length.
    const glm::quat q = glm::normalize(glm::slerp(range->first, range->second, e));
    world ? tr->SetRotation(q) : tr->SetLocalRotation(q);
  };
  return Tween(core);
}

Tween MaterialFloat(GameObject* target, std::function<std::shared_ptr<Material>()> material,
                    const std::string& property, float to, float duration) {
  // Shared by `get` and `set`: `get` fills it when the tween starts, and `set` dereferences it, so
  // the start must be read before any step is applied. It also keeps the material alive while the
  // tween exists.
  auto held = std::make_shared<std::shared_ptr<Material>>();
  auto get = [held, material = std::move(material), property] {
    *held = material();
    return (*held)->GetFloat(property, 1.0f);
  };
  auto set = [held, property](float v) { (*held)->SetFloat(property, v); };
  return MakeValue<float>(target, get, set, to, duration, kLerp);
}

Tween MaterialAlpha(GameObject* target, std::function<std::shared_ptr<Material>()> material, float to,
                    float duration) {
  auto held = std::make_shared<std::shared_ptr<Material>>();
  // The material is looked up once, at the start. If the renderer is given another one later, the
  // tween goes on writing to the one it began with.
  auto get = [held, material = std::move(material)] {
    *held = material();
    return (*held)->alpha();
  };
  auto set = [held](float v) { (*held)->SetAlpha(v); };
  return MakeValue<float>(target, get, set, to, duration, kLerp);
}

}  // namespace

namespace Tweens {

// Writes a world position at each step, so the path stays fixed in the world even if a parent
// moves meanwhile.
Tween Move(Transform& t, const glm::vec3& to, float duration) {
  Transform* tr = &t;
  return TransformVec(t, [tr] { return tr->position(); }, [tr](glm::vec3 v) { tr->SetPosition(v); }, to, duration);
}
Tween MoveX(Transform& t, float to, float duration) { return TransformAxis(t, true, 0, to, duration); }
Tween MoveY(Transform& t, float to, float duration) { return TransformAxis(t, true, 1, to, duration); }
Tween MoveZ(Transform& t, float to, float duration) { return TransformAxis(t, true, 2, to, duration); }
Tween LocalMove(Transform& t, const glm::vec3& to, float duration) {
  Transform* tr = &t;
  return TransformVec(
      t, [tr] { return tr->localPosition(); }, [tr](glm::vec3 v) { tr->SetLocalPosition(v); }, to, duration);
}
Tween LocalMoveX(Transform& t, float to, float duration) { return TransformAxis(t, false, 0, to, duration); }
Tween LocalMoveY(Transform& t, float to, float duration) { return TransformAxis(t, false, 1, to, duration); }
Tween LocalMoveZ(Transform& t, float to, float duration) { return TransformAxis(t, false, 2, to, duration); }
Tween Scale(Transform& t, const glm::vec3& to, float duration) {
  Transform* tr = &t;
  return TransformVec(
      t, [tr] { return tr->localScale(); }, [tr](glm::vec3 v) { tr->SetLocalScale(v); }, to, duration);
}
Tween Scale(Transform& t, float uniform, float duration) { return Scale(t, glm::vec3(uniform), duration); }
Tween Rotate(Transform& t, const glm::vec3& eulerDegrees, float duration) {
  // A quaternion can't hold whole turns: 360 degrees ends up as no turn, and 270 about one axis
  // from no rotation plays as 90 the other way. LocalRotateBy is the one for spins.
  return QuatTween(t, true, QuatFromEuler(eulerDegrees), duration);
}
Tween LocalRotate(Transform& t, const glm::vec3& eulerDegrees, float duration) {
  return QuatTween(t, false, QuatFromEuler(eulerDegrees), duration);
}
Tween LocalRotate(Transform& t, const glm::quat& to, float duration) { return QuatTween(t, false, to, duration); }
Tween LocalRotateBy(Transform& t, const glm::vec3& eulerDegrees, float duration) {
  Transform* tr = &t;
  // Read once and kept, so each step is worked out from the start rotation and errors don't build
  // up. With 720 degrees about y, e = 0.25 shows the start turned by 180. `relative` isn't
  // consulted, as the angles are already an offset.
  auto start = std::make_shared<glm::quat>();
  auto core = Make<ValueCore>();
  core->duration = std::max(0.0f, duration);
  core->hasTarget = true;
  core->target = &t.gameObject();
  core->startup = [start, tr] { *start = tr->localRotation(); };
  // Turning by a fraction of the angles keeps whole turns that a slerp would skip.
  core->apply = [start, tr, eulerDegrees](float e) { tr->SetLocalRotation(*start * QuatFromEuler(eulerDegrees * e)); };
  return Tween(core);
}

Tween Fade(MeshRenderer& r, float alpha, float duration) {
  MeshRenderer* rr = &r;
  return MaterialAlpha(&r.gameObject(), [rr] { return rr->material(); }, alpha, duration);
}
Tween Fade(SpriteRenderer& r, float alpha, float duration) {
  SpriteRenderer* rr = &r;
  auto get = [rr] { return rr->color().a; };
  auto set = [rr](float a) {
    // Reads the current colour each step, so changes made to red, green and blue during the fade
    // are kept.
    glm::vec4 c = rr->color();
    c.a = a;
    rr->SetColor(c);
  };
  return MakeValue<float>(&r.gameObject(), get, set, alpha, duration, kLerp);
}
Tween Fade(MeshRenderer& r, const std::string& floatProperty, float to, float duration) {
  MeshRenderer* rr = &r;
  return MaterialFloat(&r.gameObject(), [rr] { return rr->material(); }, floatProperty, to, duration);
}
Tween Color(MeshRenderer& r, const glm::vec4& to, float duration) {
  MeshRenderer* rr = &r;
  auto held = std::make_shared<std::shared_ptr<Material>>();
  auto get = [held, rr] {
    *held = rr->material();
    return (*held)->color();
  };
  // Writes all four channels, so a Fade of the same material's alpha running alongside would be
  // overwritten or overwrite this one.
  auto set = [held](glm::vec4 c) { (*held)->SetColor(c); };
  return MakeValue<glm::vec4>(&r.gameObject(), get, set, to, duration, kLerp);
}
Tween Fade(std::shared_ptr<Material> m, float alpha, float duration) {
  // With no target, TargetLost stays false unless SetTarget is called; the captured pointer keeps
  // the material alive even before the start.
  return MaterialAlpha(nullptr, [m] { return m; }, alpha, duration);
}
Tween Fade(std::shared_ptr<Material> m, const std::string& floatProperty, float to, float duration) {
  return MaterialFloat(nullptr, [m] { return m; }, floatProperty, to, duration);
}

Tween Fade(GameObject& target, Fadeable& fadeable, float alpha, float duration) {
  // Held as a bare pointer and guarded only through `target`, so the fadeable must live at least
  // as long as that object.
  Fadeable* f = &fadeable;
  return MakeValue<float>(&target, [f] { return f->GetAlpha(); }, [f](float a) { f->SetAlpha(a); }, alpha, duration,
                          kLerp);
}

Tween Size(GameObject& target, Sizable& sizable, const glm::vec2& to, float duration) {
  Sizable* s = &sizable;
  return MakeValue<glm::vec2>(&target, [s] { return s->GetSize(); }, [s](glm::vec2 v) { s->SetSize(v); }, to,
                              duration, kLerp);
}

// Nothing guards what `get` and `set` capture, so it must outlive the tween, or the caller should
// tie the two with SetTarget.
Tween To(std::function<float()> get, std::function<void(float)> set, float to, float duration) {
  return MakeValue<float>(nullptr, std::move(get), std::move(set), to, duration, kLerp);
}
Tween To(std::function<glm::vec2()> get, std::function<void(glm::vec2)> set, const glm::vec2& to, float duration) {
  return MakeValue<glm::vec2>(nullptr, std::move(get), std::move(set), to, duration, kLerp);
}
Tween To(std::function<glm::vec3()> get, std::function<void(glm::vec3)> set, const glm::vec3& to, float duration) {
  return MakeValue<glm::vec3>(nullptr, std::move(get), std::move(set), to, duration, kLerp);
}
Tween To(std::function<glm::vec4()> get, std::function<void(glm::vec4)> set, const glm::vec4& to, float duration) {
  return MakeValue<glm::vec4>(nullptr, std::move(get), std::move(set), to, duration, kLerp);
}
Tween Float(float from, float to, float duration, std::function<void(float)> set) {
  // The start is the constant `from`, so after SetRelative the end is from + to: 2 and 3 run from
  // 2 to 5.
  return MakeValue<float>(nullptr, [from] { return from; }, std::move(set), to, duration, kLerp);
}

}  // namespace Tweens
}  // namespace platform
