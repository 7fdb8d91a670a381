"""The normal (wheat) series, one row per level in the order a player meets them.

Rows without `base` are files written by hand; the others are written by generate.py.
Indices 5, 16, 21, 22, 27, 32 and 33 bring their own vehicle (the gameplay places no
tractor there).
"""

from layout import Level, bushes, changes, field, off, script, sign, target, tiles

NORMAL = [
    Level(0, "normal_00.json", "Plough the big field by the road, then bring the plough back and park."),
    Level(1, "normal_01.json", "Sow the ploughed field: drive the seeder along every row until the bar is full."),
    Level(2, "normal_02.json", "Take a trolley of wheat up to the mill, unload it and drive home."),
    Level(3, "normal_03.json", "Water the young plants: drive the water tank along every row."),
    Level(4, "normal_04.json", "Harvest the golden wheat with the harvester, then bring it back."),
    Level(5, "normal_05_drone.json", "Drive the car to the take-off point and fly the drone over the field to spray it."),
    Level(6, "normal_06.json", "Take the cow to the barn on the far side of the farm."),
    Level(7, "normal_07.json", "Deliver the morning milk to the dairy and come back to park."),
    Level(8, "normal_08.json", "Level the bumpy new field with the planer: fill up, pass three gates, then flatten it."),
    Level(9, "normal_09.json", "Drive through four gates and sow six long rows of seed."),
    Level(10, "normal_10.json", "Fuel up, pass five gates and plough the biggest field on the farm."),
    Level(11, "normal_11.json", "Fill up, pass the gates and bring in the last harvest of the year."),
    Level(12, "normal_12.json", "Water a bigger bed of young plants: six rows, sixteen long.",
          base="normal_03", pieces=[
              target(88), field(28.5, 36), bushes(-11.25, -15, rows=16, columns=6), sign(17.25, 108)]),
    Level(13, "normal_13.json", "Sow the widest field yet: seven long rows behind four gates.",
          base="normal_09", pieces=[
              script(MaxSliderValue=104, FieldIntroInstructions=[
                  "Seven rows are marked out across the wide field.",
                  "Drive along each row so the seeder drops a seed on every mark. Fill the bar at the top."]),
              field(33, 36, info=True), bushes(-13.5, -15, columns=7), sign(19.5, 108)]),
    Level(14, "normal_14.json", "Harvest six extra-long rows of wheat beyond the gates.",
          base="normal_11", pieces=[
              script(MaxSliderValue=100, FieldIntroInstructions=[
                  "Six long rows of golden wheat.",
                  "Drive along every row to cut it all. Fill the bar at the top."]),
              field(28.5, 40, z=110), bushes(-11.25, -17, rows=18), sign(17.25, 110)]),
    Level(15, "normal_15.json", "Plough a field wider than any before, after the pump and the gates.",
          base="normal_10", pieces=[
              target(400), field(18.4, 26.4), tiles(-8.5, -12.5, columns=18), sign(12, 108)]),
    Level(16, "normal_16.json", "Drive the hired combine harvester: fit its header and cut the big wheat field.",
          base="normal_11", pieces=[
              script(
                  StartInstructions=[
                      "The farm has hired a combine harvester for the big wheat field.",
                      "Walk the farmer to the combine and climb in."],
                  AfterTractorStartInstructions=[
                      "Fill up at the pump and drive through the gates.",
                      "The combine's header waits on the marker past the gates. Drive into it to fit it."],
                  AfterMachineConnectedInstructions=["The header is on! Follow the arrow to the wheat field."],
                  FarmingCompleteInstructions=[
                      "The harvest is in!",
                      "Take the header off at the yellow marker past the field."],
                  AfterMachineDisconnectedInstructions=[
                      "The header is off and back on its stand.",
                      "Drive back and park the combine where it started."]),
              changes({"object": "level", "add": [{"type": "Loader_Script", "fields": {"SUV": "combine"}}]},
                      # The header stands where the combine carries it once fitted.
                      {"object": "free_machine", "position": [0, 0, 70.5], "component": "MeshRenderer",
                       "fields": {"model": "combine_header"}},
                      objects=[{"id": "combine", "parent": "level", "template": "templates/combine.json",
                                "position": [0, 0.9, 0]}])]),
]
