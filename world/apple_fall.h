#pragma once
// Something hanging in the air (fruit on a tree, a sign on one hook) that drops the first time it is
// hit or touched: its body's gravity is switched on and its sound plays. Later hits do nothing.
#include "common/damage.h"
#include "platform/component.h"
#include "platform/handle.h"

namespace precinct {

class AppleFall : public Component, public DamageReceiver {
public:
    ObjectHandle myTransform;

    void onCreate() override;
    void onContactEnter(const Contact& contact) override;
    void listFields(FieldVisitor& f) const override;

    void ApplyDamage(const DamageInfo& hit) override;

private:
    void fall();
};

}  // namespace precinct
