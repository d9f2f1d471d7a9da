#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/component_action.hpp"
#include "engine/assets/json_values.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/scene_object.hpp"

namespace engine {

class TemplateContext;

// One serialisable field of a component type: read from a template, written back, copied.
struct FieldInfo {
  std::string name;
  // Reads `value` into the component; returns false and sets `error` on a value of the wrong shape.
  std::function<bool(Component&, const nlohmann::json& value, const TemplateContext&, std::string& error)> read;
  std::function<nlohmann::json(const Component&)> write;
  std::function<void(Component& destination, const Component& source)> copy;
};

struct ComponentType {
  std::string name;
  std::type_index type;
  std::function<std::unique_ptr<Component>()> create;
  std::vector<FieldInfo> fields;
  // The first live component of this type (or a type derived from it) on `object`.
  std::function<Component*(const SceneObject& object)> findOn;
  // Methods templates may bind to; shared so that bindings outlive a registration made again.
  std::vector<std::shared_ptr<const ComponentAction>> actions;

  const FieldInfo* FindField(std::string_view fieldName) const;
  std::shared_ptr<const ComponentAction> FindAction(std::string_view actionName) const;
};

template <class T>
class ComponentTypeBuilder;

// Type name -> factory and field table. Templates load through it, and so does
// GameObjectExtensions.GetCopyOf. Register every component type once at start-up:
//
//   ComponentRegistry::Instance().Register<LevelPiece>("LevelPiece")
//       .Field("Length", &LevelPiece::Length)
//       .Field("Blueprints", &LevelPiece::Blueprints);
//   registry.Register<SettingsButton>("SettingsButton").Action("Toggle", &SettingsButton::Toggle);
class ComponentRegistry {
 public:
  static ComponentRegistry& Instance();

  template <class T>
  ComponentTypeBuilder<T> Register(std::string name);

  const ComponentType* Find(std::string_view name) const;
  const ComponentType* Find(std::type_index type) const;
  const ComponentType* FindFor(const Component& c) const { return Find(std::type_index(typeid(c))); }

 private:
  ComponentType& Add(ComponentType type);
  std::vector<std::unique_ptr<ComponentType>> _types;
};

template <class T>
class ComponentTypeBuilder {
 public:
  explicit ComponentTypeBuilder(ComponentType& type) : _type(&type) {}

  // A public data member. Its type needs JSON conversion (json_values.hpp or nlohmann's
  // to_json/from_json); a Ref<U> member is read as {"ref": "path/in/template"}.
  template <class V>
  ComponentTypeBuilder& Field(std::string name, V T::*member) {
    FieldInfo f;
    f.name = std::move(name);
    f.read = [member](Component& c, const nlohmann::json& j, const TemplateContext& ctx, std::string& error) {
      return ReadJsonValue(j, static_cast<T&>(c).*member, ctx, error);
    };
    f.write = [member](const Component& c) { return WriteJsonValue(static_cast<const T&>(c).*member); };
    f.copy = [member](Component& d, const Component& s) {
      static_cast<T&>(d).*member = static_cast<const T&>(s).*member;
    };
    _type->fields.push_back(std::move(f));
    return *this;
  }

  // A value reached through a getter and a setter that do work.
  template <class V>
  ComponentTypeBuilder& Property(std::string name, V (T::*get)() const, void (T::*set)(V)) {
    using Value = std::decay_t<V>;
    FieldInfo f;
    f.name = std::move(name);
    f.read = [set](Component& c, const nlohmann::json& j, const TemplateContext& ctx, std::string& error) {
      Value v{};
      if (!ReadJsonValue(j, v, ctx, error)) return false;
      (static_cast<T&>(c).*set)(v);
      return true;
    };
    f.write = [get](const Component& c) { return WriteJsonValue(Value((static_cast<const T&>(c).*get)())); };
    f.copy = [get, set](Component& d, const Component& s) {
      (static_cast<T&>(d).*set)((static_cast<const T&>(s).*get)());
    };
    _type->fields.push_back(std::move(f));
    return *this;
  }

  // A method that template bindings (a button's "onClick") may call by name: no parameter, or
  // one bool, int, float or std::string (by value or const reference). A result is ignored.
  template <class R, class... Params>
  ComponentTypeBuilder& Action(std::string name, R (T::*method)(Params...)) {
    static_assert(sizeof...(Params) <= 1, "a bindable action takes at most one parameter");
    auto action = std::make_shared<ComponentAction>();
    action->name = std::move(name);
    if constexpr (sizeof...(Params) == 0) {
      action->call = [method](Component& c, const ActionArgument&) { (static_cast<T&>(c).*method)(); };
    } else {
      using Of = ActionArgumentOf<Params...>;
      static_assert(Of::supported, "a bindable action's parameter is a bool, int, float or std::string");
      action->argument = Of::kind;
      action->call = [method](Component& c, const ActionArgument& value) {
        (static_cast<T&>(c).*method)(std::get<typename Of::Value>(value));
      };
    }
    _type->actions.push_back(std::move(action));
    return *this;
  }

 private:
  ComponentType* _type;
};

template <class T>
ComponentTypeBuilder<T> ComponentRegistry::Register(std::string name) {
  static_assert(std::is_base_of_v<Component, T>);
  ComponentType& t = Add(ComponentType{std::move(name),
                                       std::type_index(typeid(T)),
                                       []() -> std::unique_ptr<Component> { return std::make_unique<T>(); },
                                       {},
                                       [](const SceneObject& o) -> Component* { return o.GetComponent<T>(); },
                                       {}});
  return ComponentTypeBuilder<T>(t);
}

}  // namespace engine
