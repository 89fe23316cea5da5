object Form1: TForm1
  Caption = 'Gr' + #252 + #223 + 'e'#33
  Left = -300
  Tag = 100000
  Visible = False
  Enabled = true
  Align = alClient
  BorderIcons = [biSystemMenu, biMinimize]
  Font.Height = -11
  Font.Name = 'MS Sans Serif'
  Hint = 'it''s'
  PopupMenu = nil
  object Panel1: TPanel
    BorderIcons = []
    object Image1: TImage
      Picture.Data = { 0A0b FF }
    end
  end
end
