// units.cpp - lengths, in app::units with an inline version namespace
#define EXPORT

namespace app::units {
inline namespace v1 {

EXPORT inline constexpr double mm_per_inch = 25.4;

EXPORT double to_mm(double inches)
{
    return inches * mm_per_inch;
}

}  // namespace v1
}  // namespace app::units

namespace {
const char *unit_name = "mm {";  // internal, never exported
}

EXPORT extern const char *unit_label(void)
{
    return unit_name;
}
