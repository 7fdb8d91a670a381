"""The levels that bring their own vehicle, which the garage does not sell: the combine, the
cotton picker, the motor grader and the pickup with its trailer. Each series' table takes
its row at the index from here (NORMAL_OWN, COTTON_OWN); the drone levels at index 5 stay
in the tables.

The vehicle stands where the tractor would, made current by the level's Loader_Script. What
the fitted front stands for: the combine's header and the picker's heads wait on the
coupling marker and are fitted by driving into them (the hitch is at the vehicle's front);
the grader's blade lies on the marker and is hung between its axles as it drives over it;
the pickup comes with its trailer hitched and loaded, and the delivery point takes the load.
"""

import math

from layout import (Level, bush_field, changes, deliver, drop, gates, machine, pump, road_gates, script, target,
                    tile_field)



def brings(vehicle, template):
    """The level's own vehicle at the start, made current by its Loader_Script."""
    return changes({"object": "level", "add": [{"type": "Loader_Script", "fields": {"SUV": vehicle}}]},
                   objects=[{"id": vehicle, "parent": "level", "template": template, "position": [0, 0.9, 0]}])


def on_the_way(x, z, distance):
    """The ground point `distance` metres along the straight way from the start to (x, z),
    the way the arrow points on a haul."""
    length = math.hypot(x, z)
    return round(x * distance / length, 1), round(z * distance / length, 1)


def haul(x, z, pump_at, gates_at, side):
    """A haul to the delivery point at (x, z), its pump and gates on the straight way there
    at these distances (metres), the pump's kiosk on the `side` away from the turn."""
    return [pump(*on_the_way(x, z, pump_at), side=side), gates(*(on_the_way(x, z, d) for d in gates_at)),
            deliver(x, z)]


def in_the_way(name, template, x, z, yaw=0):
    """Something solid to drive round: hay bales, a rock, a run of fence."""
    return changes(objects=[{"id": name, "parent": "level", "template": "templates/" + template + ".json",
                             "position": [x, 0, z], "rotation": [0, yaw, 0]}])


def front(free, model):
    """What waits at the marker is the vehicle's own front (or blade), not a tractor's machine."""
    return changes({"object": free, "component": "MeshRenderer", "fields": {"model": model}})


def lines(start, drive, coupled=None, intro=None, done=None, home=None):
    names = {"StartInstructions": start, "AfterTractorStartInstructions": drive,
             "AfterMachineConnectedInstructions": coupled, "FieldIntroInstructions": intro,
             "FarmingCompleteInstructions": done, "AfterMachineDisconnectedInstructions": home}
    return script(**{k: v for k, v in names.items() if v is not None})


# What the combine and the cotton picker say of the front they fit at the marker.
FRONTS = {
    "combine": {"waits": "The header waits on the marker. Drive into it to fit it.",
                "on": "The header is on! Follow the arrow to the wheat.",
                "done": "The harvest is in!",
                "take": "Take the header off at the yellow marker past the field.",
                "off": "The header is off."},
    "cotton picker": {"waits": "The picking heads wait on the marker. Drive into them to fit them.",
                      "on": "The heads are on! Follow the arrow to the cotton.",
                      "done": "The basket is full of cotton!",
                      "take": "Take the heads off at the yellow marker past the field.",
                      "off": "The heads are off."},
}


def front_lines(vehicle, start, drive, intro):
    f = FRONTS[vehicle]
    return lines(start=[start, f"Walk the farmer to the {vehicle} and climb in."],
                 drive=[drive, f["waits"]], coupled=[f["on"]], intro=intro, done=[f["done"], f["take"]],
                 home=[f["off"], f"Drive back and park the {vehicle} where it started."])


def grader_lines(start, drive):
    return lines(start=[start, "Walk the farmer to the grader and climb in."],
                 drive=[drive, "The blade lies on the marker. Drive over it to hang it under the grader."],
                 coupled=["The blade is on! Follow the arrow to the field.",
                          "Drive up and down the field until the bar at the top is full."],
                 done=["The field is flat!", "Drop the blade at the yellow marker past the field."],
                 home=["The blade is off.", "Drive back and park the grader where it started."])


def pickup_lines(start, drive, home):
    return lines(start=[start, "Walk the farmer to the pickup. The trailer is hitched and loaded."],
                 drive=drive, home=home)


PICKUP = brings("pickup", "templates/pickup.json")
GRADER = brings("grader", "templates/grader.json")
PICKER = brings("picker", "templates/cotton_picker.json")


NORMAL_OWN = {
    21: Level(21, "normal_21.json", "Drive the farm's pickup: tow a trailer of wheat to the mill far up on the right.",
              base="normal_02", pieces=[
                  PICKUP,
                  pickup_lines("The big mill up on the right has bought a trailer of wheat.",
                               ["Fill up at the pump and drive through the three gates.",
                                "Then follow the arrow a long way to the mill and stop on the green square."],
                               ["The mill has its wheat!", "Drive the pickup back and park where it started."]),
                  *haul(80, 210, 22, (40, 55, 70), side=-1)]),
    22: Level(22, "normal_22.json", "Hire the motor grader: hang its blade and level the rough field on the right.",
              base="normal_08", pieces=[
                  GRADER, front("free_planer", "grader_blade"),
                  grader_lines("The rough field on the right is too bumpy for any planer: the farm has hired a grader.",
                               "Fill up at the pump and drive through the four gates."),
                  target(350), pump(0, 20), road_gates(4, first=30, step=8, sway=1.5),
                  machine(0, 86, toward=(26, 140)), tile_field(16, 24, x=26, z=140), drop(8, 172)]),
    27: Level(27, "normal_27.json", "Take the combine to the wheat far on the left: five gates, seven long rows.",
              base="normal_16", pieces=[
                  front_lines("combine", "The combine is back for the wheat on the far left.",
                                "Fill up at the pump and weave through the five gates.",
                                ["Seven rows of twenty, far off the road.",
                                 "Drive along every row to cut it all. Fill the bar at the top."]),
                  target(132), pump(0, 22, side=-1), road_gates(5, first=32, step=8, sway=2),
                  machine(0, 88, toward=(-32, 160)), bush_field(7, 20, x=-32, z=160), drop(-8, 200),
                  in_the_way("bales", "obstacle_bales", -12, 112, yaw=-30)]),
    32: Level(32, "normal_32.json", "Tow the milk to the hill dairy with the pickup, the farthest haul of all.",
              base="normal_07", pieces=[
                  PICKUP,
                  pickup_lines("The hill dairy far away on the left is short of milk.",
                               ["Fill up at the pump and weave through the six gates.",
                                "Then follow the arrow all the way to the hill dairy. Go gently with the milk."],
                               ["The dairy has its milk!", "Drive the pickup back and park where it started."]),
                  *haul(-130, 247, 24, (40, 54, 68, 82, 96, 110), side=1),
                  in_the_way("bales", "obstacle_bales", *on_the_way(-130, 247, 180), yaw=-20),
                  in_the_way("rock", "obstacle_rock", *on_the_way(-130, 247, 250))]),
    33: Level(33, "normal_33.json", "The last job: level the biggest field on the farm with the grader, behind seven gates.",
              base="normal_08", pieces=[
                  GRADER, front("free_planer", "grader_blade"),
                  grader_lines("The last field of the farm is the biggest, and the roughest.",
                               "Fill up at the pump and weave through the seven gates."),
                  target(600), pump(0, 18, side=-1), road_gates(7, first=28, step=7, sway=2),
                  machine(0, 84, toward=(-36, 180)), tile_field(20, 32, x=-36, z=180), drop(-10, 220),
                  in_the_way("rock", "obstacle_rock", -14, 120)]),
}


COTTON_OWN = {
    16: Level(16, "cotton_16.json", "Drive the hired cotton picker: fit its picking heads and pick the long rows.",
              base="cotton_06", pieces=[
                  PICKER, front("free_machine", "picker_heads"),
                  front_lines("cotton picker", "The farm has hired a cotton picker for the long rows.",
                               "Fill up at the pump and drive through the four gates.",
                               ["Six long rows of ripe cotton.",
                                "Drive along every row to pick it all. Fill the bar at the top."]),
                  target(100), machine(0, 68), bush_field(6, 18, z=112), drop(0, 144)]),
    21: Level(21, "cotton_21.json", "Tow a trailer of wheat to the mill far up on the left with the pickup.",
              base="cotton_04", pieces=[
                  PICKUP,
                  pickup_lines("The mill far up on the left needs wheat for the cotton pickers' bread.",
                               ["Fill up at the pump and drive through the three gates.",
                                "Then follow the arrow to the mill and stop on the green square."],
                               ["The mill has its wheat!", "Drive the pickup back and park where it started."]),
                  *haul(-100, 190, 22, (40, 54, 68), side=1)]),
    22: Level(22, "cotton_22.json", "Level the stony field on the right with the hired motor grader.",
              base="cotton_01", pieces=[
                  GRADER, front("free_planer", "grader_blade"),
                  grader_lines("The stony field on the right must be level before the cotton is sown.",
                               "Fill up at the pump and drive through the three gates."),
                  target(300), road_gates(3, first=32, step=9),
                  machine(0, 84, toward=(22, 132)), tile_field(14, 24, x=22, z=132), drop(6, 162)]),
    27: Level(27, "cotton_27.json", "Pick seven long rows of cotton far on the right with the picker.",
              base="cotton_16", pieces=[
                  front_lines("cotton picker", "The picker is back for the cotton on the far right.",
                               "Fill up at the pump and weave through the five gates.",
                               ["Seven rows of twenty, far off the road.",
                                "Drive along every row to pick it all. Fill the bar at the top."]),
                  target(132), pump(0, 22), road_gates(5, first=32, step=8, sway=2),
                  machine(0, 88, toward=(30, 165)), bush_field(7, 20, x=30, z=165), drop(10, 205),
                  in_the_way("rock", "obstacle_rock", 12, 116)]),
    32: Level(32, "cotton_32.json", "Tow the cow to the hill barn with the pickup, the longest haul of the cotton farm.",
              base="cotton_07", pieces=[
                  PICKUP,
                  pickup_lines("A cow is moving to the hill barn, far away on the right.",
                               ["Fill up at the pump and weave through the six gates.",
                                "Then follow the arrow to the hill barn. Drive gently with the cow."],
                               ["The cow is in her new barn!", "Drive the pickup back and park where it started."]),
                  *haul(100, 250, 22, (40, 54, 68, 82, 96, 110), side=-1),
                  in_the_way("fence", "obstacle_fence", *on_the_way(100, 250, 160), yaw=22),
                  in_the_way("bales", "obstacle_bales", *on_the_way(100, 250, 220))]),
    33: Level(33, "cotton_33.json", "The great cotton harvest: eight rows of twenty-two behind seven gates.",
              base="cotton_16", pieces=[
                  front_lines("cotton picker", "The greatest cotton field of all is ripe, far on the left.",
                               "Fill up at the pump and weave through the seven gates.",
                               ["Eight rows of twenty-two: the great cotton harvest.",
                                "Drive along every row to pick it all. Fill the bar at the top."]),
                  target(168), pump(0, 18, side=-1), road_gates(7, first=28, step=7, sway=2),
                  machine(0, 92, toward=(-40, 190)), bush_field(8, 22, x=-40, z=190), drop(-10, 232),
                  in_the_way("bales", "obstacle_bales", -14, 118, yaw=-35), in_the_way("rock", "obstacle_rock", -26, 146)]),
}
