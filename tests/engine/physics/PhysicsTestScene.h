#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"

namespace physics_test {

/// Records the names of the objects its owner starts to touch and can react to each contact.
class ContactLog : public engine::Component {
public:
    std::vector<std::string> entered;
    std::function<void(engine::Collider2D&)> onEnter;

private:
    void OnTriggerEnter2D(engine::Collider2D& other) override {
        entered.push_back(other.gameObject().name);
        if (onEnter) onEnter(other);
    }
};

/// Builds small scenes of colliders in a fresh engine.
class PhysicsScene {
public:
    engine::Engine engine;

    engine::GameObject& Box(const std::string& name, engine::Vector2 position, engine::Vector2 size = {1.0f, 1.0f},
                            int layer = 0) {
        engine::GameObject& obj = Place(name, position, layer);
        obj.AddComponent<engine::BoxCollider2D>(size);
        return obj;
    }
    engine::GameObject& Circle(const std::string& name, engine::Vector2 position, float radius, int layer = 0) {
        engine::GameObject& obj = Place(name, position, layer);
        obj.AddComponent<engine::CircleCollider2D>(radius);
        return obj;
    }
    /// Makes an object's collider report contacts into a ContactLog added to it.
    ContactLog& Report(engine::GameObject& obj) {
        if (auto* collider = obj.GetComponent<engine::Collider2D>()) {
            collider->SetReportsContacts(true);
        } else {
            ADD_FAILURE() << obj.name << " has no collider to report";
        }
        return obj.AddComponent<ContactLog>();
    }
    static void MoveTo(engine::GameObject& obj, engine::Vector2 position) {
        obj.transform().SetPosition(engine::Vector3(position));
    }

private:
    engine::GameObject& Place(const std::string& name, engine::Vector2 position, int layer) {
        engine::GameObject& obj = engine.CreateObject(name);
        obj.SetLayer(layer);
        MoveTo(obj, position);
        return obj;
    }
};

}  // namespace physics_test
