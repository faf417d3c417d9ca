#pragma once

// The modeller's operations on the Open CASCADE kernel: bodies turned into the kernel's shapes and
// back. Private to the modeller: only its own sources include this, and nothing here names a
// kernel type, so the rest of the program never compiles against the kernel.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "AcisModeler.h"

namespace occt
{
// Each answers an outcome with the reason of a refusal; made bodies are new and the caller's.
outcome boolean(BODY* tool, BODY* blank, BOOL_TYPE op, BODY*& result);
outcome massProps(BODY* body, mass_props& props);
outcome areaProps(BODY* sheet, mass_props& props);
outcome area(ENTITY* e, double& area);
outcome facet(ENTITY* e, const facet_options& options, INDEXED_MESH& mesh);
outcome box(const BODY* body, SPAbox& box);
// Where the point lies on the exact body's face: off its surface, inside, on its edges or outside.
outcome pointInFace(const position& p, const FACE* face, point_face_containment& answer);
outcome pointInBody(const position& p, BODY* body, point_containment& answer);
// The faces of the entity (a body or one of its faces) the ray meets from -radius on, with
// their ray parameters, in no order.
outcome rayHits(const position& origin, const unit_vector& dir, double radius, ENTITY* e,
                std::vector<std::pair<double, FACE*>>& hits);
outcome transform(BODY* body, const SPAtransf& t, BODY*& moved);
outcome sweepFace(const FACE* face, const SPAvector& path, bool solid, BODY*& body);
outcome sweepAlong(const FACE* face, BODY* path, bool solid, BODY*& body);
outcome sweepTapered(const FACE* face, const SPAvector& path, double taper, bool solid, BODY*& body);
outcome loft(const std::vector<BODY*>& sections, bool solid, BODY*& body);
outcome revolveFace(const FACE* face, const position& axisPoint, const unit_vector& axis, double angle,
                    bool solid, BODY*& body);
outcome slice(BODY* body, const position& p0, const unit_vector& keep, BODY*& part);
// Why a closed planar wire cannot bound a face (it crosses itself), or an empty text.
std::string loopFault(const BODY* wire);
outcome nurbsEdge(int degree, const std::vector<double>& knots, const std::vector<position>& control,
                  const std::vector<double>& weights, EDGE*& edge);
// The text of a body held exactly (its first line "noru-body 3"), and the body again from it.
void saveExact(const BODY* body, std::vector<std::string>& lines);
outcome restoreExact(const std::vector<std::string>& lines, BODY*& body);
// Why the kernel's text must not reach the kernel's reader (a count past what the text holds, an
// index out of range, nesting too deep, a number not finite), or an empty text: a bounded read.
std::string textFault(std::string_view text);
// Copies share the exact form (it is never changed in place).
// Whether the exact form holds a solid (else it is a sheet).
bool holdsSolid(const BODY* body);
void shareExact(const BODY* from, BODY* to);
void moveExact(BODY* from, BODY* to);
} // namespace occt
