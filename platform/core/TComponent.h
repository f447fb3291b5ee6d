#pragma once

#include <vector>

#include "TPersistent.h"

// A named object with an owner. Ownership rule: an owner frees what it owns, last created first,
// when it is destroyed; nothing else frees a component.
class TComponent : public TPersistent {
public:
    explicit TComponent(TComponent* owner);
    ~TComponent() override;

    String ClassName() const override { return "TComponent"; }

    TComponent* Owner() const { return owner_; }
    const String& Name() const { return name_; }
    void SetName(const String& name) { name_ = name; }

    int ComponentCount() const { return static_cast<int>(components_.size()); }
    TComponent* Components(int index) const { return components_.at(static_cast<std::size_t>(index)); }
    TComponent* FindComponent(const String& name) const;

    // Frees every owned component, last created first.
    void DestroyComponents();

    bool Loading() const { return loading_; }
    // Marks this component (and the ones it owns) as being read from a form description.
    void BeginLoading();
    // Called once reading has finished, owner first, then what it owns in creation order.
    virtual void Loaded();

private:
    void Insert(TComponent* component);
    void Remove(TComponent* component);

    TComponent* owner_ = nullptr;
    String name_;
    std::vector<TComponent*> components_;
    bool loading_ = false;
};
