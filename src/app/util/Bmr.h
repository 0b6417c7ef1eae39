// The basal metabolic rate: body surface (height in cm, weight in kg) times
// the hourly rate of the age band, over a day. The app shows it on the home;
// the devserver budgets the diary's day with it, as the server does, so it
// is plain C++ both can include.
#pragma once

namespace Bmr {

inline int kcalPerDay(int age, bool man, double height, double weight)
{
    // Hourly rate in kcal per square metre of body surface, by age band:
    // {last age of the band, man, woman}, youngest first.
    struct Band
    {
        unsigned upTo;
        double man;
        double woman;
    };
    static const Band bands[] = {
        {2, 53.0, 53.0},  {4, 51.3, 51.2},  {6, 49.3, 48.4},  {8, 47.3, 45.4},  {10, 45.2, 42.8}, {12, 43.0, 42.0},
        {14, 42.3, 40.3}, {16, 41.8, 37.9}, {18, 40.8, 36.3}, {19, 39.2, 35.5}, {24, 38.6, 35.3}, {29, 37.5, 35.2},
        {34, 36.8, 35.1}, {39, 36.5, 35.0}, {44, 36.3, 34.9}, {49, 36.2, 34.5}, {54, 35.8, 33.9}, {59, 35.4, 33.3},
        {64, 34.9, 32.7}, {69, 34.4, 32.2}, {74, 33.8, 31.7}, {80, 33.2, 31.3},
    };
    double rate = man ? 33.0 : 30.9;
    // Taken as unsigned, as the bands were always tested: a negative age
    // lands in the last row.
    const unsigned years = unsigned(age);
    for (const Band &band : bands) {
        if (years <= band.upTo) {
            rate = man ? band.man : band.woman;
            break;
        }
    }
    if (weight == 0)
        return 0;
    const double surface = 0.0061 * height + 0.0128 * weight - 0.1529;
    return int(surface * rate * 24);
}

} // namespace Bmr
