/*
 * Draws the inspector's debugging aids as immediate geometry: navigation cells as flat quads,
 * physics shapes as lines, and the selected object as boxes or a cross. DebugOverlays::Draw clears
 * the material and then runs the helpers that are switched on. Each helper fetches the current
 * system itself and draws nothing when there is none.
 */
#include "platform/inspector/DebugOverlays.h"

#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>
#include <LinearMath/btIDebugDraw.h>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/nav/NavSystem.h"
#include "platform/physics/BulletConvert.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/render/GL.h"
#include "platform/render/Gizmos.h"
#include "platform/render/Renderer.h"

namespace hh {

namespace {

const Color selectionColor{1, 0.55f, 0, 1};
const Color navigationColor{0.1f, 0.6f, 1, 0.35f};

// Bullet's wireframes of its collision shapes, as immediate lines.
class ColliderLines : public btIDebugDraw {
public:
    // Bullet calls this once per segment during debugDrawWorld. It emits exactly two vertices,
    // which keeps the pairs of the open GL::LINES batch aligned, so it may only run between
    // GL::Begin and GL::End.
    void drawLine(const btVector3& from, const btVector3& to, const btVector3& color) override {
        GL::Color({color.x(), color.y(), color.z(), 1});
        GL::Vertex(bullet::FromBullet(from));
        GL::Vertex(bullet::FromBullet(to));
    }
    void drawContactPoint(const btVector3&, const btVector3&, btScalar, int, const btVector3&) override {}
    void reportErrorWarning(const char*) override {}
    void draw3dText(const btVector3&, const char*) override {}
    void setDebugMode(int) override {}
    // Bullet asks for this mode to decide what to draw; wireframe alone leaves out extras such as
    // bounding boxes and contact points.
    int getDebugMode() const override { return DBG_DrawWireframe; }
};

void DrawSelection(GameObject& selected) {
    Gizmos::Reset();
    Gizmos::color = selectionColor;
    bool outlined = false;
    for (Renderer* renderer : selected.GetComponentsInChildren<Renderer>()) {
        // Two boxes a hair apart read as one bold line.
        Bounds bounds = renderer->GetBounds();
        // The boxes are 2% and 3% larger than the bounds, so a side of 2 units is drawn at 2.04
        // and 2.06, clear of the surface it surrounds.
        Gizmos::DrawWireCube(bounds.center, bounds.Size() * 1.02f);
        Gizmos::DrawWireCube(bounds.center, bounds.Size() * 1.03f);
        outlined = true;
    }
    if (outlined) return;
    // Without a renderer, a cross marks where the object is.
    Vector3 at = selected.transform().Position();
    for (const Vector3& axis : {math::Right, math::Up, math::Forward})
        Gizmos::DrawLine(at - axis * 0.5f, at + axis * 0.5f);
}

void DrawColliders() {
    PhysicsSystem* physics = PhysicsSystem::Current();
    if (!physics) return;
    ColliderLines lines;
    btDiscreteDynamicsWorld& world = physics->World();
    world.setDebugDrawer(&lines);
    GL::Begin(GL::LINES);
    world.debugDrawWorld();
    GL::End();
    // The world keeps only a pointer to the drawer, and lines dies when this function returns, so
    // it must be detached here.
    world.setDebugDrawer(nullptr);
}

void DrawNavigationGrid() {
    NavSystem* nav = NavSystem::Current();
    if (!nav) return;
    const NavGrid& grid = nav->Grid();
    // Half a quad's side: with cells of 0.5 this is 0.2, so each quad is 0.4 wide and a gap of 0.1
    // keeps neighbouring cells apart to the eye.
    float half = grid.Settings().cellSize * 0.4f;
    GL::Begin(GL::QUADS);
    GL::Color(navigationColor);
    grid.ForEachWalkableCell([half](const Vector3& centre) {
        // Raised slightly so that the quad does not lie in the same plane as a floor at the cell's
        // height and flicker against it.
        Vector3 at = centre + Vector3(0, 0.03f, 0);
        GL::Vertex(at + Vector3(-half, 0, -half));
        GL::Vertex(at + Vector3(-half, 0, half));
        GL::Vertex(at + Vector3(half, 0, half));
        GL::Vertex(at + Vector3(half, 0, -half));
    });
    GL::End();
}

}  // namespace

void DebugOverlays::Draw(bool outline) const {
    GL::SetMaterial(nullptr);
    if (navigationGrid) DrawNavigationGrid();
    if (colliders) DrawColliders();
    // The selection may be empty, so it is fetched once and tested before use.
    GameObject* selected = selection.Get();
    if (outline && selected) DrawSelection(*selected);
}

}  // namespace hh
