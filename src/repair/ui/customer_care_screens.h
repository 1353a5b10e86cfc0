#pragma once
// The customer-care screens around the repair orders.
//
// FollowUpScreen (`TWX_hfFrm`, "维修客户回访"): settled orders waiting for
// their follow-up call, by plate, customer, VIN, settlement date and mileage
// band; a row settled more than three days ago is drawn red. "开始回访"
// opens FollowUpDialog (`TWX_kshfFrm`) for the current row; a dissatisfied
// customer can be given an appointment at once (AppointmentDialog).
//
// ServiceReminderScreen (`TWX_hfcxFrm`, "维修客户回访查询及预约"): vehicles
// due for their next service by mileage or by time; "开始预约" books one.
//
// AppointmentScreen (`TWX_khyyFrm`, "维修客户预约管理") lists appointments;
// "新增预约" opens AppointmentDialog (`TWX_ksyyFrm`), whose vehicle comes
// from VehiclePicker (`TWX_yykhcxFrm`). A plate typed by hand clears the
// customer shown with it: only a picked vehicle carries a customer.
//
// ComplaintScreen (`TWX_khtsFrm`, "维修客户投诉管理") lists complaints;
// ComplaintDialog (`TWX_kstsFrm`) enters one about an order chosen in
// ComplaintOrderPicker (`TWX_tsclcxFrm`); HandlingDialog (`TWX_tsclFrm`)
// closes an open one; ComplaintViewer (`TWX_tsmxFrm`) shows one read-only.

#include "app/ui/form_dialog.h"
#include "app/ui/picker_dialog.h"
#include "app/ui/query_screen.h"
#include "repair/customer_care.h"

class SqlTableModel;

// ------------------------------------------------------------ follow-ups

class FollowUpScreen : public QueryScreen {
    Q_OBJECT
public:
    explicit FollowUpScreen(QWidget* parent = nullptr);
    void startFollowUp();  // "开始回访"

protected:
    void firstShow() override;
};

// What a customer-care form is: its names, its sections as lists of the
// care columns, and what it draws and shows on opening.
struct CareForm {
    const char* objectName;
    const char* title;
    QList<FormSection> sections;
    const char* ok = nullptr;      // SpeedButton1's caption; none: a viewer with only "关闭"
    const char* cancel = nullptr;  // SpeedButton2's caption
    const char* number = nullptr;  // the column showing the document number drawn on opening
    const char* prefix = nullptr;  // its prefix
    const char* opened = nullptr;  // the column showing when the form opened
    const char* focus = nullptr;   // the column the form opens in
    bool orderGrids = false;       // the order's labour items and settled parts below
};

// A customer-care form built from its CareForm, over one order whose items
// and parts may stand below; it shows list rows in its entries and runs its
// posting after the question.
class CareFormDialog : public FormDialog {
    Q_OBJECT
public:
    explicit CareFormDialog(QWidget* parent = nullptr);
    // Shows the items and parts of an order (none for an empty number).
    void showOrder(const QString& wxNo);

protected:
    // Lays the form out; `finish` runs on SpeedButton1.
    void describe(const CareForm& form, std::function<void()> finish);
    // Each column's value of `row` in its entry, shown as the care columns
    // show it (a date short, an amount with two decimals, text trimmed).
    void showRow(const QVariantMap& row, const QStringList& columns);
    void clear(const QStringList& columns);
    // A picker button beside the plate: `pick` on a click, `typed` when the
    // plate is edited by hand.
    void addPlatePicker(std::function<void()> pick, std::function<void()> typed);
    // The row chosen in `picker`, opened on the plate typed so far; empty
    // when nothing was chosen.
    QVariantMap pickByPlate(PickerDialog& picker);
    // Asks `question` (under `id`) and runs `post`; a refusal is shown. The
    // posted number is shown in `numberColumn`. True when it was stored.
    bool confirmAndPost(const char* id, const char* question, const char* numberColumn,
                        const std::function<Posted<QString>()>& post);

private:
    SqlTableModel* m_items = nullptr;
    SqlTableModel* m_parts = nullptr;
};

class FollowUpDialog : public CareFormDialog {
    Q_OBJECT
public:
    // `row`: the follow-up list's row of the order.
    explicit FollowUpDialog(const QVariantMap& row, QWidget* parent = nullptr);
    void finish();  // "完成回访"

private:
    QVariantMap m_row;
    QDateTime m_openedAt;
};

// ---------------------------------------------------------- appointments

class AppointmentDialog : public CareFormDialog {
    Q_OBJECT
public:
    explicit AppointmentDialog(QWidget* parent = nullptr);
    // Books the vehicle and customer of `row` (cpcode, model, khmc, lxr1,
    // lxphone1, khcode); with a follow-up number the appointment answers
    // that follow-up of order `wxNo`, and the vehicle cannot be changed.
    void setVehicle(const QVariantMap& row);
    void setFollowUp(const QString& hfNo, const QString& wxNo, const QString& booker);
    void pickVehicle();  // the plate's picker button
    void finish();       // "完成预约"
    QString posted() const { return m_posted; }

private:
    void plateTyped();

    QString m_khcode;
    QString m_hfNo;
    QString m_wxNo;
    QString m_posted;
    QDateTime m_openedAt;
};

class VehiclePicker : public PickerDialog {
    Q_OBJECT
public:
    explicit VehiclePicker(QWidget* parent = nullptr);
};

class AppointmentScreen : public QueryScreen {
    Q_OBJECT
public:
    explicit AppointmentScreen(QWidget* parent = nullptr);
    void addAppointment();  // "新增预约"
};

class ServiceReminderScreen : public QueryScreen {
    Q_OBJECT
public:
    explicit ServiceReminderScreen(QWidget* parent = nullptr);
    void book();  // "开始预约"
};

// ------------------------------------------------------------ complaints

class ComplaintScreen : public QueryScreen {
    Q_OBJECT
public:
    explicit ComplaintScreen(QWidget* parent = nullptr);
    void addComplaint();  // "新增投诉"
    void handle();        // "投诉处理"
    void view();          // "单据查看"

protected:
    void firstShow() override;
};

class ComplaintDialog : public CareFormDialog {
    Q_OBJECT
public:
    explicit ComplaintDialog(QWidget* parent = nullptr);
    void pickOrder();  // the plate's picker button
    void finish();     // "完成投诉"
    // Runs after each stored complaint (the list's refresh).
    std::function<void()> afterPosting;

private:
    void plateTyped();

    QString m_khcode;
};

class ComplaintOrderPicker : public PickerDialog {
    Q_OBJECT
public:
    explicit ComplaintOrderPicker(QWidget* parent = nullptr);
};

class HandlingDialog : public CareFormDialog {
    Q_OBJECT
public:
    // `row`: the complaint list's row.
    explicit HandlingDialog(const QVariantMap& row, QWidget* parent = nullptr);
    void finish();  // "完成处理"

private:
    QString m_tsNo;
};

class ComplaintViewer : public CareFormDialog {
    Q_OBJECT
public:
    explicit ComplaintViewer(const QVariantMap& row, QWidget* parent = nullptr);
};
