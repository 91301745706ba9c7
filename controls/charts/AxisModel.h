#pragma once
// The settings of one chart axis and of an ordered list of them, with their
// undoable changes.  A logged axis (or list) records each change in its
// logger while it logs; undo and redo set the value with the logger
// suspended, so they record nothing new.
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "basis/actions/Action.h"
#include "basis/actions/IActionLogger.h"
#include "basis/base/Event.h"
#include "basis/parameters/LoggingReferenceParameter.h"

namespace Corvanta::Charts {

class AxisModel {
public:
    using Handler = std::function<void(AxisModel& sender)>;

    virtual ~AxisModel() = default;
    virtual bool AutoScale() const = 0;
    virtual void SetAutoScale(bool value) = 0;
    virtual Base::Subscription AutoScaleChanged(Handler h) = 0;
    virtual double MinValue() const = 0;
    virtual void SetMinValue(double value) = 0;
    virtual Base::Subscription MinValueChanged(Handler h) = 0;
    virtual double MaxValue() const = 0;
    virtual void SetMaxValue(double value) = 0;
    virtual Base::Subscription MaxValueChanged(Handler h) = 0;
    virtual bool DefaultAutoScale() const = 0;
    virtual double DefaultMinValue() const = 0;
    virtual double DefaultMaxValue() const = 0;
};

using AxisModelPtr = std::shared_ptr<AxisModel>;

class AxisModelBase : public AxisModel {
public:
    class AutoScaleChange;
    class MinValueChange;
    class MaxValueChange;

    // logger: null for an axis whose changes are not undoable.
    explicit AxisModelBase(Actions::IActionLogger* logger = nullptr) : logger_(logger) {}
    AxisModelBase(const AxisModelBase&) = delete;
    AxisModelBase& operator=(const AxisModelBase&) = delete;

    bool AutoScale() const override { return autoScale_; }
    // Equal values change nothing; for doubles NaN over NaN is a change.
    void SetAutoScale(bool value) override;
    double MinValue() const override { return minValue_; }
    void SetMinValue(double value) override;
    double MaxValue() const override { return maxValue_; }
    void SetMaxValue(double value) override;
    bool DefaultAutoScale() const override;
    double DefaultMinValue() const override;
    double DefaultMaxValue() const override;

    Base::Subscription AutoScaleChanged(Handler h) override { return autoScaleChanged_.Subscribe(std::move(h)); }
    Base::Subscription MinValueChanged(Handler h) override { return minValueChanged_.Subscribe(std::move(h)); }
    Base::Subscription MaxValueChanged(Handler h) override { return maxValueChanged_.Subscribe(std::move(h)); }
    Base::Subscription AutoScaleChanging(Handler h) { return autoScaleChanging_.Subscribe(std::move(h)); }
    Base::Subscription MinValueChanging(Handler h) { return minValueChanging_.Subscribe(std::move(h)); }
    Base::Subscription MaxValueChanging(Handler h) { return maxValueChanging_.Subscribe(std::move(h)); }

    // Takes the three values of another axis as one group "Importing".
    void Import(const AxisModel& other);

    Actions::IActionLogger* Logger() const noexcept { return logger_; }

protected:
    // Each raises the matching Changed event; subclasses extend them.
    virtual void OnAutoScaleChanged();
    virtual void OnMinValueChanged();
    virtual void OnMaxValueChanged();

private:
    bool Logs() const { return logger_ && logger_->IsLogging() && logger_->IsRecording(); }
    template <class ActionT, class T>
    void Change(T& field, T value, Base::Event<AxisModel&>& changing, void (AxisModelBase::*hook)());

    bool autoScale_ = true;
    double minValue_ = std::numeric_limits<double>::quiet_NaN();
    double maxValue_ = std::numeric_limits<double>::quiet_NaN();
    Actions::IActionLogger* logger_;
    Base::Event<AxisModel&> autoScaleChanging_, autoScaleChanged_;
    Base::Event<AxisModel&> minValueChanging_, minValueChanged_;
    Base::Event<AxisModel&> maxValueChanging_, maxValueChanged_;
    // Actions that outlive the axis do nothing.
    std::shared_ptr<int> life_ = std::make_shared<int>(0);
};

// The value changes of an axis: logged in two halves that merge; empty when
// both values are known and equal (a == b, so NaN to NaN is not empty).
class AxisModelBase::AutoScaleChange final : public Parameters::HalvedAction<AxisModelBase, bool> {
public:
    AutoScaleChange(AxisModelBase& axis, bool newHalf, bool value)
        : HalvedAction(axis, axis.life_, *axis.logger_, newHalf, value) {}
    std::string ToString() const override { return "Changing the axis auto-scale"; }

protected:
    void Set(AxisModelBase& axis, const bool& value) override { axis.SetAutoScale(value); }
    bool Same(const bool& a, const bool& b) const override { return a == b; }
};

class AxisModelBase::MinValueChange final : public Parameters::HalvedAction<AxisModelBase, double> {
public:
    MinValueChange(AxisModelBase& axis, bool newHalf, double value)
        : HalvedAction(axis, axis.life_, *axis.logger_, newHalf, value) {}
    std::string ToString() const override { return "Changing the axis minimum"; }

protected:
    void Set(AxisModelBase& axis, const double& value) override { axis.SetMinValue(value); }
    bool Same(const double& a, const double& b) const override { return a == b; }
};

class AxisModelBase::MaxValueChange final : public Parameters::HalvedAction<AxisModelBase, double> {
public:
    MaxValueChange(AxisModelBase& axis, bool newHalf, double value)
        : HalvedAction(axis, axis.life_, *axis.logger_, newHalf, value) {}
    std::string ToString() const override { return "Changing the axis maximum"; }

protected:
    void Set(AxisModelBase& axis, const double& value) override { axis.SetMaxValue(value); }
    bool Same(const double& a, const double& b) const override { return a == b; }
};

// Makes the new items of an axis list.
class AxisModelBuilder {
public:
    virtual ~AxisModelBuilder() = default;
    virtual AxisModelPtr CreateAxisModel() const = 0;
};

class AxisModelList {
public:
    using ItemHandler = std::function<void(AxisModelList& sender, const AxisModelPtr& item, int index)>;
    using MoveHandler =
        std::function<void(AxisModelList& sender, const AxisModelPtr& item, int oldIndex, int newIndex)>;

    virtual ~AxisModelList() = default;
    virtual const std::shared_ptr<AxisModelBuilder>& Builder() const = 0;
    virtual int Count() const = 0;
    virtual const AxisModelPtr& At(int index) const = 0;
    virtual const std::vector<AxisModelPtr>& Items() const = 0;
    // The position of the item (by identity), -1 when it is not there.
    virtual int IndexOf(const AxisModel* item) const = 0;
    virtual int Add(AxisModelPtr item) = 0;
    virtual void Insert(int index, AxisModelPtr item) = 0;
    virtual void RemoveAt(int index) = 0;
    virtual void Move(int oldIndex, int newIndex) = 0;
    virtual Base::Subscription ItemAdded(ItemHandler h) = 0;
    virtual Base::Subscription ItemRemoved(ItemHandler h) = 0;
    virtual Base::Subscription ItemMoved(MoveHandler h) = 0;
};

class AxisModelListBase : public AxisModelList {
public:
    class AddAction;
    class RemoveAction;
    class MoveAction;

    AxisModelListBase(std::shared_ptr<AxisModelBuilder> builder, Actions::IActionLogger* logger = nullptr);
    AxisModelListBase(const AxisModelListBase&) = delete;
    AxisModelListBase& operator=(const AxisModelListBase&) = delete;

    const std::shared_ptr<AxisModelBuilder>& Builder() const override { return builder_; }
    int Count() const override { return static_cast<int>(items_.size()); }
    // Positions outside the list are argument-out-of-range errors.
    const AxisModelPtr& At(int index) const override;
    const std::vector<AxisModelPtr>& Items() const override { return items_; }
    int IndexOf(const AxisModel* item) const override;
    void CopyTo(std::vector<AxisModelPtr>& target, int index) const;
    int Add(AxisModelPtr item) override;
    void Insert(int index, AxisModelPtr item) override;
    void RemoveAt(int index) override;
    // A move onto itself still logs and notifies.
    void Move(int oldIndex, int newIndex) override;
    // Removes the items from the last to the first, as one group "Clearing".
    void Clear();
    // Appends a new item per item of the other list with its values, as one
    // group "Importing"; the items already here stay.
    void Import(const AxisModelList& other);

    Base::Subscription ItemAdded(ItemHandler h) override { return added_.Subscribe(std::move(h)); }
    Base::Subscription ItemRemoved(ItemHandler h) override { return removed_.Subscribe(std::move(h)); }
    Base::Subscription ItemMoved(MoveHandler h) override { return moved_.Subscribe(std::move(h)); }

    Actions::IActionLogger* Logger() const noexcept { return logger_; }

protected:
    // Each raises the matching event.
    virtual void OnItemAdded(const AxisModelPtr& item, int index);
    virtual void OnItemRemoved(const AxisModelPtr& item, int index);
    virtual void OnItemMoved(const AxisModelPtr& item, int oldIndex, int newIndex);

private:
    bool Logs() const { return logger_ && logger_->IsLogging() && logger_->IsRecording(); }
    void Log(std::shared_ptr<Actions::IAction> action);
    void CheckIndex(int index, int limit) const;

    std::shared_ptr<AxisModelBuilder> builder_;
    Actions::IActionLogger* logger_;
    std::vector<AxisModelPtr> items_;
    Base::Event<AxisModelList&, const AxisModelPtr&, int> added_, removed_;
    Base::Event<AxisModelList&, const AxisModelPtr&, int, int> moved_;
    std::shared_ptr<int> life_ = std::make_shared<int>(0);
};

// The list actions: each undoes and redoes with the list's logger suspended
// and does nothing once the list is gone.
class AxisModelListBase::AddAction final : public Actions::Action {
public:
    AddAction(AxisModelListBase& list, AxisModelPtr item, int index)
        : list_(&list), life_(list.life_), item_(std::move(item)), index_(index) {}
    void Undo() override;
    void Redo() override;
    std::string ToString() const override { return "Adding an axis"; }

private:
    AxisModelListBase* list_;
    std::weak_ptr<int> life_;
    AxisModelPtr item_;
    int index_;
};

class AxisModelListBase::RemoveAction final : public Actions::Action {
public:
    RemoveAction(AxisModelListBase& list, AxisModelPtr item, int index)
        : list_(&list), life_(list.life_), item_(std::move(item)), index_(index) {}
    void Undo() override;
    void Redo() override;
    std::string ToString() const override { return "Removing an axis"; }

private:
    AxisModelListBase* list_;
    std::weak_ptr<int> life_;
    AxisModelPtr item_;
    int index_;
};

class AxisModelListBase::MoveAction final : public Actions::Action {
public:
    MoveAction(AxisModelListBase& list, AxisModelPtr item, int oldIndex, int newIndex)
        : list_(&list), life_(list.life_), item_(std::move(item)), oldIndex_(oldIndex), newIndex_(newIndex) {}
    void Undo() override;
    void Redo() override;
    std::string ToString() const override { return "Moving an axis"; }

private:
    AxisModelListBase* list_;
    std::weak_ptr<int> life_;
    AxisModelPtr item_;
    int oldIndex_;
    int newIndex_;
};

}  // namespace Corvanta::Charts
