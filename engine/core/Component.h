#pragma once

#include "engine/core/ComponentClass.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {

class GameObject;
class Transform;
class Collider2D;
class Engine;

/// Behaviour attached to a scene object. The engine calls the lifecycle hooks in this order:
/// Awake (creation or first activation), OnEnable, Start (once, before the first Update),
/// Update (each frame while active and enabled), OnDisable, OnDestroy.
class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    /// The object this component belongs to.
    [[nodiscard]] GameObject& gameObject() const { return *owner_; }
    /// The owner's transform.
    [[nodiscard]] inline Transform& transform() const;
    /// The engine the owner lives in.
    [[nodiscard]] inline Engine& engine() const;
    /// The component's own enabled flag.
    [[nodiscard]] bool Enabled() const { return enabled_; }
    /// Enables or disables the component (runs OnEnable/OnDisable when its object is active).
    void SetEnabled(bool enabled);
    /// Enabled and its object active in the hierarchy.
    [[nodiscard]] inline bool IsActiveAndEnabled() const;
    /// Another component of the same object, found by class or interface.
    template <class T>
    [[nodiscard]] T* GetComponent() const;
    /// This component as a T (its class or an interface of it), or null. Each class is looked
    /// up with dynamic_cast once; after that the answer comes from a table.
    template <class T>
    [[nodiscard]] T* As();

    /// Starts a waiting routine owned by this component; it runs at once up to its first wait.
    /// It is stopped when the object is deactivated or destroyed.
    RoutineId StartRoutine(Routine routine);
    /// Stops one routine of this component.
    void StopRoutine(RoutineId id);
    /// Stops every routine of this component.
    void StopAllRoutines();

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    /// Runs every frame; a class that does not override it leaves the update list after its first call.
    virtual void Update();
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    /// Called on the components of an object whose contact-reporting collider began to overlap another.
    virtual void OnTriggerEnter2D(Collider2D& /*other*/) {}

private:
    friend class GameObject;
    friend class Engine;
    friend class Physics2D;
    friend class UpdateList;

    GameObject* owner_ = nullptr;
    ComponentClass* class_ = nullptr;  // the concrete class, set when added to an object
    uint32_t indexInOwner_ = 0;        // position among the owner's components (they are only appended)
    bool inUpdateList_ = false;        // listed in the engine's update list
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    bool enabledCalled_ = false;  // OnEnable ran and OnDisable has not yet
};

template <class T>
T* Component::As() {
    using Table = detail::ComponentCastTable;
    static Table table;
    if (class_ == nullptr) return dynamic_cast<T*>(this);
    int32_t offset = table.Offset(class_->index);
    if (offset == Table::kUnknown) {
        T* cast = dynamic_cast<T*>(this);
        // The offset of a base within a complete object depends only on the object's class.
        offset =
            cast ? static_cast<int32_t>(reinterpret_cast<char*>(cast) - reinterpret_cast<char*>(this)) : Table::kNone;
        table.Remember(class_->index, offset);
    }
    return offset == Table::kNone ? nullptr : reinterpret_cast<T*>(reinterpret_cast<char*>(this) + offset);
}

}  // namespace engine
