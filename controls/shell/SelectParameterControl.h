#pragma once
// The simulation specs dialog, shown in the project popup: the time span and
// step, the integration method, the kind of random number generator with its
// seed, and the number of runs.  It holds no model data and checks nothing:
// the caller writes the boxes (in the number form of SpecsNumberText.h),
// sets Method and Randomness, and reads them back in its OKClick handler.
#include <QFrame>

#include "basis/base/StringTable.h"

class QButtonGroup;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace Corvanta::Shell {

class SelectParameterControl : public QFrame {
    Q_OBJECT
public:
    explicit SelectParameterControl(QWidget* parent = nullptr);
    static const Base::StringTable& Texts();

    QLineEdit* StartTimeBox() const { return startTime_; }
    QLineEdit* StopTimeBox() const { return stopTime_; }
    QLineEdit* DTimeBox() const { return dTime_; }
    // Enabled exactly while the simple-with-seed generator is chosen; its
    // text stays when it is disabled.
    QLineEdit* RandomSeedBox() const { return seed_; }
    QLineEdit* RunCountBox() const { return runCount_; }

    // 0 Euler, 1 second-order, 2 fourth-order Runge-Kutta; setting any other
    // value chooses the fourth order.
    int Method() const;
    void SetMethod(int method);
    // 0 simple, 1 simple with seed, 2 strong; setting any other value
    // chooses the strong generator.
    int Randomness() const;
    void SetRandomness(int randomness);

    static bool IsChecked(const QRadioButton* button);
    void InitBackground(const QWidget* visual);

    QRadioButton* EulerButton() const { return euler_; }
    QRadioButton* RungeKutta2Button() const { return rk2_; }
    QRadioButton* RungeKutta4Button() const { return rk4_; }
    QRadioButton* StrongButton() const { return strong_; }
    QRadioButton* SimpleButton() const { return simple_; }
    QRadioButton* SimpleWithSeedButton() const { return simpleWithSeed_; }
    QPushButton* OkButton() const { return ok_; }
    QPushButton* CancelButton() const { return cancel_; }

Q_SIGNALS:
    void OKClick();
    void CancelClick();

private:
    QLineEdit* startTime_;
    QLineEdit* stopTime_;
    QLineEdit* dTime_;
    QLineEdit* seed_;
    QLineEdit* runCount_;
    QRadioButton* euler_;
    QRadioButton* rk2_;
    QRadioButton* rk4_;
    QRadioButton* strong_;
    QRadioButton* simple_;
    QRadioButton* simpleWithSeed_;
    QButtonGroup* methodGroup_;
    QButtonGroup* randomGroup_;
    QPushButton* ok_;
    QPushButton* cancel_;
};

}  // namespace Corvanta::Shell
