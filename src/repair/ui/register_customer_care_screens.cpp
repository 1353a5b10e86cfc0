/*
 * Adds the four customer-care screens to the screen registry as tabs. Each entry pairs a short key
 * with the object name its screen sets on itself. Its factory builds a new screen on the parent it
 * is given: follow-ups, the service reminder, appointments and complaints.
 */
#include "app/ui/screen_registry.h"
#include "repair/ui/customer_care_screens.h"

// Registers the customer-care tabs: follow-ups, the service reminder,
// appointments and complaints.
void registerCustomerCareScreens() {
    screens::registerScreen({QStringLiteral("khhf"), QStringLiteral("TWX_hfFrm"), ScreenPattern::Tab,
                             [](QWidget* parent) -> QWidget* { return new FollowUpScreen(parent); }});
    screens::registerScreen({QStringLiteral("khhfcx"), QStringLiteral("TWX_hfcxFrm"), ScreenPattern::Tab,
                             [](QWidget* parent) -> QWidget* { return new ServiceReminderScreen(parent); }});
    screens::registerScreen({QStringLiteral("khyy"), QStringLiteral("TWX_khyyFrm"), ScreenPattern::Tab,
                             [](QWidget* parent) -> QWidget* { return new AppointmentScreen(parent); }});
    screens::registerScreen({QStringLiteral("khts"), QStringLiteral("TWX_khtsFrm"), ScreenPattern::Tab,
                             [](QWidget* parent) -> QWidget* { return new ComplaintScreen(parent); }});
}
