/*
 * Keeps the ownership tree: a component enters its owner's list on construction and leaves it on
 * destruction, after freeing what it owns itself.
 */
#include "TComponent.h"

#include <algorithm>

TComponent::TComponent(TComponent* owner) : owner_(owner) {
    if (owner_ != nullptr)
        owner_->Insert(this);
}

TComponent::~TComponent() {
    DestroyComponents();
    if (owner_ != nullptr)
        owner_->Remove(this);
}

TComponent* TComponent::FindComponent(const String& name) const {
    // Searches direct components only, in creation order, so the first of two equal names wins.
    for (TComponent* component : components_)
        if (component->Name() == name)
            return component;
    return nullptr;
}

void TComponent::DestroyComponents() {
    while (!components_.empty())
        delete components_.back();  // its destructor removes it from the list
}

void TComponent::BeginLoading() {
    loading_ = true;
    for (TComponent* component : components_)
        component->BeginLoading();
}

void TComponent::Loaded() {
    // Clears this component's flag alone, whereas BeginLoading also marks everything owned; each
    // owned component needs its own Loaded call.
    loading_ = false;
}

void TComponent::Insert(TComponent* component) {
    components_.push_back(component);
}

void TComponent::Remove(TComponent* component) {
    components_.erase(std::remove(components_.begin(), components_.end(), component), components_.end());
}
