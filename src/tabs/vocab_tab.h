#pragma once
// The vocabulary tab (own tags, which become v_ variables) and the variables
// tab (every variable with a button that copies its placeholder).

#include "tabs/studio_host.h"

#include <QWidget>

class QLineEdit;

namespace studio {

class RowList;

class VocabTab : public QWidget {
    Q_OBJECT

public:
    VocabTab(StudioHost& host, QWidget* parent);

    void add_voc();
    void refresh_vocal_ui();

    QLineEdit* v_k = nullptr;
    QLineEdit* v_v = nullptr;
    RowList* v_scr = nullptr;

private:
    StudioHost& host_;
};

class VarsTab : public QWidget {
    Q_OBJECT

public:
    VarsTab(StudioHost& host, QWidget* parent);

    // Lists `vars`, the map of the window's last refresh; while the tab is
    // hidden the rows wait until it is shown.
    void refresh_vars_ui(const VariableMap& vars);

    RowList* v_cont = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void build_rows();

    StudioHost& host_;
    VariableMap vars_;
    bool stale_ = false;
};

}  // namespace studio
