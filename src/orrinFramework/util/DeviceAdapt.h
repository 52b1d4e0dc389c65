#pragma once
// Design units and stage units. Every position, size and distance in the game is written in
// pixels of the 2048 x 1536 design at scale factor 4; adaptSize turns them into stage units.
// Controller derives from this class so that every controller and view converts unqualified.
namespace orrinFramework::util {

class DeviceAdapt {
public:
    // Reading the factor before the start-up has set it is a developer error.
    static int scaleFactor();
    // 0 means unset again (tests use it); the start-up sets 2 or 4 once.
    static void setScaleFactor(int factor);
    // The write-only alias the start-up code uses.
    static void setMainScaleFactor(int factor) { setScaleFactor(factor); }
    static bool isScaleFactorSet();

    static double adaptSize(double size);
    static double deAdaptsize(double size);
    // The load multiplier of the animation-library reader.
    static double multiply();
    // x laid out across a stage 512 x factor units wide, stretched to width (its fraction dropped).
    static double adaptX(double x, double width);
    static double adaptY(double y, double height);

protected:
    DeviceAdapt() = default;  // a base of Controller, never made on its own
};

}  // namespace orrinFramework::util
