// The legend beside the rotating globe: what each shading colour stands for
// (the angle between a face and the sunlight) and a note while the face
// turned to the viewer lies on the night side.
#pragma once

#include "core/rotation.h"

#include <QGroupBox>
#include <QLabel>

class GlobeLegend : public QGroupBox {
    Q_OBJECT
public:
    explicit GlobeLegend(QWidget *parent);

    // Shows the night note when the point of the globe nearest the viewer
    // (view frame: the viewer on +z) has the Sun below its horizon, that is
    // when sun_dir_view points away from the viewer.
    void setSunDirection(const Vec3 &sun_dir_view);

    QLabel *lblNight;
};

// True when the face of a globe turned to a viewer on +z is on the night
// side: the Sun's direction (view frame) points away from the viewer. A zero
// direction (a body at the Sun) is never night.
bool VisibleFaceIsNight(const Vec3 &sun_dir_view);
